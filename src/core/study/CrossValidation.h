#pragma once
// The training set's cross-validated values: q2_cv, rmse_cv, mae_cv and r2_cv
// of the observed values against the models' out-of-fold predictions, exact
// as the report's, with bootstrap intervals over the training rows.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/Report.h"
#include "resample/Intervals.h"

namespace velmora {

struct TCrossValidated {
  std::string column;  // the cross-validated predictions' column
  std::int64_t n = 0;  // the training rows with an expr and a cross-validated value
  // q2_cv = 1 − PRESS/Σ(y − ȳ)², PRESS = Σ(y − ŷcv)²; the root mean and the
  // mean of the errors; r2_cv the squared correlation of y and ŷcv.
  TReportValue q2_cv, rmse_cv, mae_cv, r2_cv;
  // With intervals: the bootstrap's over the training rows, named q2_cv,
  // rmse_cv, mae_cv and r2_cv (no criterion shares).
  std::optional<TBootstrapIntervals> intervals;
  // Those rows (0-based record indices, in order) and their cross-validated
  // values, for the values that take each row's cross-validated residual.
  std::vector<std::int64_t> rows;
  std::vector<double> predictions;
};

// The values of `expr` against `cv` (the same count: the training rows with
// both), intervals when `options` are given (the report's values resampled).
TCrossValidated CrossValidatedValues(std::span<const double> expr, std::span<const double> cv,
                                     const std::optional<TBootstrapOptions>& options);

// The names of the cross-validated values, in the order every output lists
// them: q2_cv, rmse_cv, mae_cv, r2_cv.
inline constexpr const char* kCrossValidatedNames[] = {"q2_cv", "rmse_cv", "mae_cv", "r2_cv"};

// The value named `name` (one of kCrossValidatedNames).
const TReportValue& CrossValidatedValue(const TCrossValidated& cv, std::string_view name);

// A test cell's criterion shares with Golbraikh and Tropsha's q2_cv
// condition: q2_cv is the same in every resample (the training rows stay), so
// the share stays where it holds, is 0 where it fails, and where it is
// undefined only resamples that fail otherwise are decided (all of them
// fail).
void AddCrossValidatedQ2(TBootstrapIntervals& intervals, const TReportValue& q2_cv);

}  // namespace velmora
