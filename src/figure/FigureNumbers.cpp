// The number texts of ticks and of the legend: LegendNumber rounds as the
// number text does, so that a legend shows what the page's texts show.

#include "FigureNumbers.h"

#include <algorithm>
#include <cmath>

#include "Figure.h"
#include "FigureMetrics.h"
#include "numeric/DigitString.h"
#include "text/NumberText.h"

namespace velmora {

namespace layout {

std::size_t CodePoints(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string FixedLabel(std::int64_t q, int e, char separator) {
  // Zero with the step's decimals, but never with its trailing zeros.
  if (q == 0 && e >= 0) return "0";
  std::string digits = std::to_string(q < 0 ? -q : q);
  if (e >= 0) {
    digits.append(static_cast<std::size_t>(e), '0');
  } else {
    const std::size_t decimals = static_cast<std::size_t>(-e);
    if (digits.size() < decimals + 1) digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, 1, separator);
  }
  return (q < 0 ? kMinus : "") + digits;
}

std::string Superscript(int n) {
  static const char* const kDigits[] = {"\u2070", "\u00B9", "\u00B2", "\u00B3", "\u2074",
                                        "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
  std::string text = n < 0 ? "\u207B" : "";
  for (const char c : std::to_string(n < 0 ? -n : n)) text += kDigits[c - '0'];
  return text;
}

std::string ScientificLabel(std::int64_t q, int e, char separator) {
  if (q == 0) return "0";
  const bool negative = q < 0;
  if (negative) q = -q;
  while (q % 10 == 0) {
    q /= 10;
    ++e;
  }
  const std::string digits = std::to_string(q);
  std::string mantissa = digits.substr(0, 1);
  if (digits.size() > 1) mantissa += separator + digits.substr(1);
  const int exponent = e + static_cast<int>(digits.size()) - 1;
  return (negative ? kMinus : "") + mantissa + kTimes + "10" + Superscript(exponent);
}

}  // namespace layout

using namespace layout;

namespace {

// The first `count` significant digits of `magnitude`, rounded half away
// from zero from its first 18 as the number text rounds them, so that a
// legend shows what the page's and the study table's texts show.
TDigitString RoundedDigits(long double magnitude, int count) {
  TDigitString d = SignificantDigits(magnitude, 18);
  const bool up = d.digits[static_cast<std::size_t>(count)] >= '5';
  d.digits.resize(static_cast<std::size_t>(count));
  if (up) {
    AddOneToLastDigit(d.digits);
    if (d.digits.size() > static_cast<std::size_t>(count)) {
      d.digits.resize(static_cast<std::size_t>(count));
      ++d.exponent;
    }
  }
  return d;
}

}  // namespace

std::string LegendNumber(double value, char separator) {
  if (!std::isfinite(value)) return FormatResult(value, 4, separator);
  if (value == 0) return "0";
  const std::string sign = value < 0 ? kMinus : "";
  const long double magnitude = std::fabs(static_cast<long double>(value));
  // |value| = d1.d2... × 10^exponent; the text of `digits` with `decimals`
  // decimals, or in the ×10ⁿ form.
  const auto fixed = [&](const TDigitString& d, int decimals) {
    std::string text;
    if (d.exponent >= 0) {
      text = d.digits.substr(0, static_cast<std::size_t>(d.exponent) + 1);
      if (decimals > 0) text += separator + d.digits.substr(static_cast<std::size_t>(d.exponent) + 1);
    } else {
      text = std::string("0") + separator + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    }
    return sign + text;
  };
  const auto scientific = [&](const TDigitString& d) {
    return sign + d.digits.substr(0, 1) + separator + d.digits.substr(1) + kTimes + "10" + Superscript(d.exponent);
  };
  // The exponent before any rounding (one digit would carry 0.99775 to 1).
  const int exponent = SignificantDigits(magnitude, 18).exponent;
  if (exponent >= static_cast<int>(kMaxLabelLength)) return scientific(RoundedDigits(magnitude, 4));
  if (exponent >= -4) {
    // 4 decimals show exponent + 5 significant digits (one more after a
    // carry, as 0.00096 gives 0.0010).
    TDigitString d = RoundedDigits(magnitude, exponent + 5);
    if (d.exponent > exponent) d.digits += '0';
    if (d.exponent >= -3) return fixed(d, 4);
  }
  const TDigitString d = RoundedDigits(magnitude, 4);
  if (d.exponent < -4) return scientific(d);
  return fixed(d, 3 - d.exponent);
}

}  // namespace velmora
