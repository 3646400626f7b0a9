#pragma once
// The one rule by which real numbers become window text.

#include <string>

namespace velmora {

// Fixed-point text with `decimals` decimals (3 or 4), at most 9 significant
// digits, rounding half away from zero, `separator` as the decimal mark, and
// a scientific form for values of 10 or more integer digits.
std::string FormatResult(long double value, int decimals, char separator);

}  // namespace velmora
