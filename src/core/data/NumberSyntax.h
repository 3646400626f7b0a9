#pragma once
// The number syntax of the data file. A whole token must match; "." is the
// only decimal mark and the locale is never consulted.

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// The count: optional sign, then decimal digits within the signed 32-bit
// range, or a "$", "x", "X", "0x" or "0X" prefix and at most 8 significant
// hexadecimal digits taken as a two's-complement value (negated after a "-").
std::optional<std::int32_t> ParseCount(std::string_view token);

// A value: optional sign, digits, optional "." and digits, optional exponent.
// Converted in extended precision and rounded to a double. Returns nothing for
// invalid syntax; raises the overflow failure beyond the double range.
std::optional<double> ParseValue(std::string_view token);

}  // namespace velmora
