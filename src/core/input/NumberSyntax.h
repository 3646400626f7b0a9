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

// The most significant digits an unsigned 64-bit integer always holds, and
// the largest power of ten exact in extended precision (5^27 < 2^64).
inline constexpr int kExactDigits = 19;
inline constexpr long kLargestExactPower = 27;

// mantissa * 10^scale rounded to a double, for a mantissa of at most 19
// digits and |scale| <= kLargestExactPower: both factors are exact in
// extended precision, so one multiplication or division rounds as the
// digit-by-digit rule does. Far inside the double range.
double ExactlyScaled(std::uint64_t mantissa, long scale, bool negative);

// The text of a value from `p` in its common form: an optional sign, digits
// with an optional "." (at least one digit, at most 19 significant), an
// optional exponent of 1 to 4 digits, and a power of ten within
// 10^-27..10^27. Sets `value` to what the digit-by-digit rule gives for it
// and returns where the text stops (at `end` or at the first byte that
// cannot continue it); returns nullptr, leaving `value` alone, for any other
// text. Inline: the data file's reader calls it twice per record.
inline const char* ScanCommonNumber(const char* p, const char* end, double& value) {
  const auto digit = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c) - '0'); };
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::uint64_t mantissa = 0;
  const char* const integer_start = p;
  while (p != end && *p == '0') ++p;  // leading zeros are not significant
  const char* digits_from = p;
  for (; p != end && digit(*p) < 10; ++p) mantissa = mantissa * 10 + digit(*p);
  long significant = p - digits_from;
  bool any_digit = p != integer_start;
  long fraction_digits = 0;
  if (p != end && *p == '.') {
    const char* const fraction_start = ++p;
    // Before the first non-zero digit the fraction's zeros are not
    // significant either.
    if (significant == 0) {
      while (p != end && *p == '0') ++p;
    }
    digits_from = p;
    for (; p != end && digit(*p) < 10; ++p) mantissa = mantissa * 10 + digit(*p);
    significant += p - digits_from;
    fraction_digits = p - fraction_start;
    any_digit = any_digit || p != fraction_start;
  }
  if (!any_digit || significant > kExactDigits) return nullptr;
  long exponent = 0;
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool exponent_negative = false;
    if (p != end && (*p == '+' || *p == '-')) exponent_negative = *p++ == '-';
    const char* const exponent_start = p;
    for (; p != end && digit(*p) < 10; ++p) {
      if (p - exponent_start < 4) exponent = exponent * 10 + digit(*p);
    }
    if (p == exponent_start || p - exponent_start > 4) return nullptr;
    if (exponent_negative) exponent = -exponent;
  }
  if (mantissa == 0) {
    value = negative ? -0.0 : 0.0;
    return p;
  }
  const long scale = exponent - fraction_digits;
  if (scale < -kLargestExactPower || scale > kLargestExactPower) return nullptr;
  value = ExactlyScaled(mantissa, scale, negative);
  return p;
}

// A value token of the data file from `p` in its common form: the text
// ScanCommonNumber takes, at most kLongestValue bytes, followed by a
// separator (a byte 0..32 other than 26) before `end`. Sets `value` to what
// ReadValueText gives for the token and returns the token's end; returns
// nullptr, leaving `value` alone, for any other bytes.
inline const char* ScanCommonValue(const char* p, const char* end, double& value) {
  double scanned;
  const char* const stop = ScanCommonNumber(p, end, scanned);
  if (stop == nullptr || stop == end || static_cast<unsigned char>(*stop) > 32 || *stop == 26 ||
      static_cast<std::size_t>(stop - p) > kLongestValue) {
    return nullptr;
  }
  value = scanned;
  return stop;
}

// ReadValueText for the data file: nothing for invalid syntax; raises the
// overflow failure beyond the double range.
std::optional<double> ParseValue(std::string_view token);

}  // namespace velmora
