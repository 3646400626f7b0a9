#pragma once
// IIC: the correlation coefficient scaled by the balance between the mean
// size of the positive residuals (calc above expr) and of the others.

#include <cstdint>
#include <span>

namespace velmora {

// Residuals below this mean size on both sides count as no residuals at all.
inline constexpr long double kIicEpsilon = 1e-21L;

// r·(smaller mean residual size / larger one). When both mean sizes are below
// kIicEpsilon nothing is unbalanced and the result is r. Both columns hold the
// same number of values.
double IIC(std::span<const double> expr, std::span<const double> calc, double r);
// Its final step from the stored sums of the residual sizes on each side
// (calc above expr; the others) and their counts.
double IicOf(double sum_plus, std::int32_t count_plus, double sum_minus, std::int32_t count_minus, double r);

}  // namespace velmora
