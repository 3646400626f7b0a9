#pragma once
// What the stages of the current run computed, kept in the window's record
// for the tests to compare. Start clears it; each stage fills its fields once
// it has computed them, so the fields of a stage that failed or did not run
// stay empty.

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

struct TRunResults {
  std::optional<std::int32_t> n;  // the count, once read and shown
  bool loaded = false;            // the whole data file was read
  // A table's: the header names of the expr and calc columns (none without
  // a header) and the rows skipped for a missing value, once it is read.
  std::optional<std::string> expr_column, calc_column;
  std::optional<std::int64_t> skipped;
  std::optional<double> min_expr, max_expr, min_calc, max_calc;
  bool plot_begun = false;  // the plot stages have drawn on the surface
  std::optional<double> r, r2, ccc, iic;
  std::optional<double> rm2, rm2_expr_on_calc, rm2_calc_on_expr;
};

// Empties the record's RunResults.
void ClearRunResults();

}  // namespace velmora
