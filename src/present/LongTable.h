#pragma once
// The long table of a study: one row per model, set and value, as the
// companion's --table writes it and Python's to_frame() shows it.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "study/Study.h"

namespace velmora::present {

// A value of the long table: none (undefined), a count, a number or a word.
using TLongValue = std::variant<std::monostate, std::int64_t, double, std::string>;

struct TLongRow {
  std::string value_name;  // a name of the catalogue (criterion_NAME, holds_NAME for criteria)
  TLongValue value;
  std::optional<double> lower, upper;  // the interval's bounds, where there is one
};

// Which rows after max_abs_error_row place the largest error: its line's and
// its id's. Each comes where asked for (none where unknown), else only where
// the cell knows it.
struct TPlaceRows {
  bool line = true;
  bool id = false;
};

// The rows of one cell: n, the exact statistics (with the JSON's names),
// with intervals the analytic ones, with a report every other report value
// and each criterion as criterion_NAME (pass, fail or n/a) and, with
// intervals, the share of resamples in which each holds (holds_NAME). The
// bounds are the bootstrap's for a value it resamples, else the analytic
// interval's.
std::vector<TLongRow> LongRows(const TStudyCell& cell, TPlaceRows places);

// The header row: file,model,set,value_name,value,lower,upper (with the
// delimiter), and its line end.
std::string LongTableHeader(char delimiter);

// Every cell's rows as text: numbers in their shortest text that reads back
// to the same double, with a full stop; an undefined value empty. Fields
// holding the delimiter, a quote or a line end are quoted, quotes doubled.
std::string LongTableText(const std::string& file, const TStudy& study, char delimiter);

}  // namespace velmora::present
