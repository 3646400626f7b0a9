#pragma once
// The statistics' exact values: each formula evaluated on the input doubles
// without rounding, then rounded to a double (within an ulp of the exact
// value).

#include <span>

#include "analysis/Agreement.h"

namespace velmora {

// Both columns hold the same number of values. Empty where a formula is not
// defined (a column of one value, no pairs) or an input is not finite.
// Leaves IIC empty.
TStatValues ExactStatistics(std::span<const double> expr, std::span<const double> calc);

}  // namespace velmora
