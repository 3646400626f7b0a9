#include "text/NumberText.h"

#include <algorithm>
#include <cmath>

#include "numeric/DigitString.h"

namespace velmora {

namespace {

constexpr int kSignificantDigits = 9;
constexpr int kStringDigits = 18;
// Values of more integer digits take the scientific form.
constexpr int kFixedIntegerDigits = 9;

// |x| as 0.d1 d2 ... d18 x 10^exponent, the digits rounded to nearest:
// exponent counts the digits before the decimal point.
TDigitString EighteenDigits(long double magnitude) {
  TDigitString result = SignificantDigits(magnitude, kStringDigits);
  result.exponent += 1;
  return result;
}

// Keeps the first `kept` digits, rounding half away from zero on the next
// digit; a carry out of d1 leaves "1" and raises the exponent. Trailing zeros
// are dropped; an empty result means the value rounds to zero.
void RoundTo(TDigitString& number, int kept) {
  const bool round_up = number.digits[static_cast<std::size_t>(kept)] >= '5';
  number.digits.resize(static_cast<std::size_t>(kept));
  if (round_up) {
    AddOneToLastDigit(number.digits);
    if (number.digits.size() > static_cast<std::size_t>(kept)) ++number.exponent;
  }
  const std::size_t last = number.digits.find_last_not_of('0');
  number.digits.resize(last == std::string::npos ? 0 : last + 1);
}

std::string ZeroText(int decimals, char separator) {
  return "0" + std::string(1, separator) + std::string(decimals, '0');
}

std::string ScientificText(const TDigitString& number, int decimals, char separator) {
  std::string text = number.digits.substr(0, 1);
  if (number.digits.size() > 1) text += separator + number.digits.substr(1);
  const std::string exponent = std::to_string(number.exponent - 1);
  const std::size_t width = static_cast<std::size_t>(decimals);
  return text + "E" + std::string(width > exponent.size() ? width - exponent.size() : 0, '0') + exponent;
}

std::string FixedText(const TDigitString& number, int decimals, char separator) {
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

std::string FormatResult(long double value, int decimals, char separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return ZeroText(decimals, separator);

  TDigitString number = EighteenDigits(std::fabs(value));
  const int kept = std::min(number.exponent + decimals, kSignificantDigits);
  if (kept < 0) return ZeroText(decimals, separator);
  RoundTo(number, kept);
  if (number.digits.empty()) return ZeroText(decimals, separator);

  const std::string sign = value < 0 ? "-" : "";
  if (number.exponent > kFixedIntegerDigits) return sign + ScientificText(number, decimals, separator);
  return sign + FixedText(number, decimals, separator);
}

}  // namespace velmora
