#pragma once
// The errors expr − calc taken pair by pair in extended precision: the
// largest, and the MAE-based judgement on the ones left once the largest
// 5 % are set aside.

#include <cstdint>
#include <optional>
#include <span>

#include "numeric/Checked.h"
#include "report/Report.h"

namespace velmora::report_parts {

// The largest absolute error and its 1-based row (the first of equal
// errors); the row only when the value is defined. `expr` is not empty.
struct TLargestError {
  TReportValue value;
  std::optional<std::int64_t> row;
};
TLargestError LargestError(std::span<const double> expr, std::span<const double> calc);

// The judgement against the training range, or why there is none.
struct TErrorJudgement {
  std::optional<TMaeJudgement> judgement;
  TUndefined why = TUndefined::None;
};
TErrorJudgement JudgeErrors(std::span<const double> expr, std::span<const double> calc, Ext training_range);

}  // namespace velmora::report_parts
