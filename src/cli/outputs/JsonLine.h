#pragma once
// The --json output: one object per file and line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "RunRecord.h"

namespace velmora::cli {

// The values of one run; a value whose stage did not run is empty.
struct TRunValues {
  std::string file;
  // A study table's model (the calc column's name), its set and the set's
  // role ("training", "test"); the set and role null without a set column.
  // None of the three for an ordinary run.
  std::optional<std::string> model, set, role;
  std::string format = "pairs";
  bool workbook = false;                                // "sheet" is written for a workbook only
  std::optional<std::string> sheet;                     // its sheet, once chosen
  std::optional<std::string> expr_column, calc_column;  // a table's header names
  std::optional<std::int32_t> n;
  std::optional<std::int64_t> skipped;
  std::optional<std::int64_t> held;  // a pairs file's pairs, when fewer than n
  std::optional<double> min_expr, max_expr, min_calc, max_calc;
  std::optional<double> r, r2, ccc, iic;
  std::optional<double> rm2, rm2_expr_on_calc, rm2_calc_on_expr, delta_rm2;
  std::optional<std::string> error;
  // With --report: the report object's text, or empty when the data file
  // was not read (then "report" is null).
  bool has_report = false;
  std::optional<std::string> report;
  // With --ci: the "ci" and "agreement" objects' texts, and with several
  // models the "comparison" object's on the first model's line.
  std::optional<std::string> ci, agreement, comparison;
  // With --cv, on a training set's line: the "cv" object's text.
  std::optional<std::string> cv;
  // With the domain: the "domain" object's and the "outliers" array's texts.
  std::optional<std::string> domain, outliers;
};

// The values of a run's record.
TRunValues ValuesOf(const TRunRecord& record);

// |a − b| stored as a double; empty when it is beyond the double range.
std::optional<double> Distance(double a, double b);

// The shortest text that reads back to the same double, with a full stop.
// Written here rather than by the JSON library, whose number output depends
// on its own formatting rules; these values must be exact and stable.
std::string ShortestNumberText(double value);

// The object on one line, without the line end. Text bytes that are not
// UTF-8 become U+FFFD; a file name holding such bytes is also given exactly,
// as lowercase hexadecimal, in "file_bytes" right after "file".
std::string JsonLine(const TRunValues& values);

}  // namespace velmora::cli
