#pragma once
// The long table of a study: one row per model, set and value, with the
// comparison of models, as the companion's --table writes it and Python's
// to_frame() shows it.

#include <optional>
#include <string>
#include <vector>

#include "study/Study.h"

namespace velmora::present {

// One value of the long table. `value` holds every number (counts, a
// criterion's verdict as 1 or 0, shares); `text` the words (pass, fail or
// n/a for a criterion, the MAE judgement, the largest error's id). Rows of
// the comparison of models name the model they are compared with in
// `reference`. Each (model, set, value_name, reference) comes once.
struct TLongRow {
  std::string model;
  std::optional<std::string> set;  // none without a set column
  std::string value_name;          // a long name of the catalogue (catalogue::CoversLongName)
  std::optional<double> value;
  std::optional<double> lower, upper;  // the interval's bounds, where there is one
  std::string text;
  std::string reference;
  bool bounded = false;  // a value that has an interval with intervals (its bounds may be undefined)
};

// Which rows after max_abs_error_row place the largest error: its line's and
// its id's. Each comes where asked for (none where unknown), else only where
// the cell knows it.
struct TPlaceRows {
  bool line = true;
  bool id = false;
};

// The rows of one cell: n, r, r2, ccc, iic and, without a report, the
// window's rm2 values under the report's names (rm2_average, rm2_delta, ...);
// with intervals the analytic ones and the agreement values; with a report
// every other report value, each criterion as criterion_NAME and, with
// intervals, the share of resamples in which each holds (holds_NAME); on a
// training cell with cross-validated values, q2_cv, rmse_cv, mae_cv, r2_cv. The
// bounds are the bootstrap's for a value it resamples, else the analytic
// interval's.
std::vector<TLongRow> CellLongRows(const TStudyCell& cell, TPlaceRows places);

// The rows of each set's comparison of models: per model best_share_rmse and
// best_share_ccc, comparison_rows and comparison_left_out, and for each model
// after the first NAME_minus_reference (the difference with its interval) and
// better_share_NAME; the first model in `reference`.
std::vector<TLongRow> ComparisonLongRows(const TStudyCell& cell);

// Every cell's rows, then each set's comparison rows.
std::vector<TLongRow> LongRows(const TStudy& study, TPlaceRows places);

// The header row: file,model,set,value_name,value,lower,upper,text,reference
// (with the delimiter), and its line end.
std::string LongTableHeader(char delimiter);

// The text of one number field: the shortest text that reads back to the
// same double, with a full stop; empty for none.
std::string NumberField(const std::optional<double>& value);

// A field as written: quoted when it holds the delimiter, a quote or a line
// end, quotes doubled; made valid UTF-8.
std::string TextField(const std::string& text, char delimiter);

// The rows of one file's study as text, one line each.
std::string LongTableText(const std::string& file, const TStudy& study, char delimiter);

}  // namespace velmora::present
