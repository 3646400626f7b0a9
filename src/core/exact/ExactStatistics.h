#pragma once
// The statistics' exact values: each formula evaluated on the input doubles
// without rounding, then rounded to a double (within an ulp of the exact
// value).

#include <optional>
#include <span>

namespace velmora {

// The window's statistics as exact values.
struct TExactValues {
  std::optional<double> r, r2, ccc, iic;
  std::optional<double> rm2_expr_on_calc, rm2_calc_on_expr;
  std::optional<double> rm2;        // the mean of both orientations
  std::optional<double> delta_rm2;  // their distance
  bool operator==(const TExactValues&) const = default;
};

// Both columns hold the same number of values. Empty where a formula is not
// defined (a column of one value, no pairs) or an input is not finite.
TExactValues ExactStatistics(std::span<const double> expr, std::span<const double> calc);

}  // namespace velmora
