#pragma once
// The number syntax of the data file. A whole token must match; "." is the
// only decimal mark and the locale is never consulted.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// The count: optional sign, then decimal digits within the signed 32-bit
// range, or a "$", "x", "X", "0x" or "0X" prefix and at most 8 significant
// hexadecimal digits taken as a two's-complement value (negated after a "-").
std::optional<std::int32_t> ParseCount(std::string_view token);

// The longest tokens the data file's reader takes for the count and a value.
inline constexpr std::size_t kLongestCount = 32;
inline constexpr std::size_t kLongestValue = 64;

// What a value's text gives: a double, invalid syntax, or a magnitude beyond
// the double range.
enum class TValueKind { Number, Invalid, Overflow };
struct TValueRead {
  TValueKind kind = TValueKind::Invalid;
  double value = 0.0;
};

// A value: optional sign, digits, optional "." and digits, optional exponent.
// Converted in extended precision and rounded to a double. Raises nothing.
TValueRead ReadValueText(std::string_view token);

// A value token at the start of `bytes` in its common form: an optional sign,
// digits with an optional "." (at least one digit, at most 19 significant),
// an optional exponent of 1 to 4 digits, a power of ten within 10^-27..10^27,
// at most kLongestValue bytes, and a separator (a byte 0..32 other than 26)
// after it within `bytes`. Sets `value` to what ReadValueText gives for the
// token and returns the token's length; returns 0, leaving `value` alone,
// for any other bytes (ReadValueText then decides).
std::size_t ScanCommonValue(std::string_view bytes, double& value);

// ReadValueText for the data file: nothing for invalid syntax; raises the
// overflow failure beyond the double range.
std::optional<double> ParseValue(std::string_view token);

}  // namespace velmora
