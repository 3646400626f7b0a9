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

// Sizes of the data that bound how far the window's rules can stray from the
// exact values (analysis/SettledTexts.h), each within a relative 2^-52 of
// its exact value: the sums of squares about the exact means, and IIC's
// means of the two sides as its rule takes them.
struct TExactScales {
  long double expr_spread = 0, calc_spread = 0;
  long double mean_plus = 0, mean_minus = 0;
};

// Both columns hold the same number of values. Empty where a formula is not
// defined (a column of one value, no pairs) or an input is not finite.
// `scales`, when given, is set where r is.
TExactValues ExactStatistics(std::span<const double> expr, std::span<const double> calc,
                             TExactScales* scales = nullptr);

}  // namespace velmora
