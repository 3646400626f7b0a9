#include "window/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace velmora {

namespace {

constexpr int kSignificantDigits = 9;
constexpr int kStringDigits = 18;
// Values of more integer digits take the scientific form.
constexpr int kFixedIntegerDigits = 9;

char separator = '.';

// |x| as 0.d1 d2 ... d18 x 10^exponent, the digits rounded to nearest.
struct TDigits {
  std::string digits;
  int exponent;
};

TDigits EighteenDigits(long double magnitude) {
  // d1.d2...d18e±X, written without regard to the C locale.
  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, kStringDigits - 1);
  const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
  const std::size_t e = text.find('e');
  TDigits result{std::string(1, text[0]) + std::string(text.substr(2, e - 2)), 0};
  std::string_view exponent = text.substr(e + 1);
  if (exponent.front() == '+') exponent.remove_prefix(1);
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), result.exponent);
  result.exponent += 1;
  return result;
}

// Keeps the first `kept` digits, rounding half away from zero on the next
// digit; a carry out of d1 leaves "1" and raises the exponent. Trailing zeros
// are dropped; an empty result means the value rounds to zero.
void RoundTo(TDigits& number, int kept) {
  const bool round_up = number.digits[static_cast<std::size_t>(kept)] >= '5';
  number.digits.resize(static_cast<std::size_t>(kept));
  if (round_up) {
    int i = kept - 1;
    while (i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9') {
      number.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++number.digits[static_cast<std::size_t>(i)];
    } else {
      number.digits = "1";
      ++number.exponent;
    }
  }
  const std::size_t last = number.digits.find_last_not_of('0');
  number.digits.resize(last == std::string::npos ? 0 : last + 1);
}

std::string ZeroText(int decimals) { return "0" + std::string(1, separator) + std::string(decimals, '0'); }

std::string ScientificText(const TDigits& number, int decimals) {
  std::string text = number.digits.substr(0, 1);
  if (number.digits.size() > 1) text += separator + number.digits.substr(1);
  const std::string exponent = std::to_string(number.exponent - 1);
  const std::size_t width = static_cast<std::size_t>(decimals);
  return text + "E" + std::string(width > exponent.size() ? width - exponent.size() : 0, '0') + exponent;
}

std::string FixedText(const TDigits& number, int decimals) {
  const std::string& digits = number.digits;
  const int e = number.exponent;
  std::string integer = "0";
  std::string fraction;
  if (e > 0) {
    const std::size_t integer_digits = static_cast<std::size_t>(e);
    integer = digits.substr(0, integer_digits);
    integer.resize(integer_digits, '0');
    if (digits.size() > integer_digits) fraction = digits.substr(integer_digits);
  } else {
    fraction = std::string(static_cast<std::size_t>(std::min(-e, decimals)), '0') + digits;
  }
  fraction.resize(static_cast<std::size_t>(decimals), '0');
  return integer + separator + fraction;
}

}  // namespace

std::string FormatResult(long double value, int decimals) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return ZeroText(decimals);

  TDigits number = EighteenDigits(std::fabs(value));
  const int kept = std::min(number.exponent + decimals, kSignificantDigits);
  if (kept < 0) return ZeroText(decimals);
  RoundTo(number, kept);
  if (number.digits.empty()) return ZeroText(decimals);

  const std::string sign = value < 0 ? "-" : "";
  if (number.exponent > kFixedIntegerDigits) return sign + ScientificText(number, decimals);
  return sign + FixedText(number, decimals);
}

void SetDecimalSeparator(char decimal_separator) { separator = decimal_separator; }

char DecimalSeparator() { return separator; }

}  // namespace velmora
