#include "input/ExactText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "input/DataFileWriter.h"
#include "input/NumberSyntax.h"
#include "input/TableFormat.h"
#include "numeric/DigitString.h"

namespace velmora {

namespace {

// The longest digit count tried; 17 always reads back.
constexpr int kMostDigits = 20;

// digits x 10^last: the digits without leading or trailing zeros (not all
// zero), written in plain form or with an exponent, whichever is shorter.
std::string DecimalText(std::string digits, int last) {
  digits.erase(0, digits.find_first_not_of('0'));
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++last;
  }
  const int count = static_cast<int>(digits.size());
  std::string plain;
  if (last >= 0) {
    plain = digits + std::string(static_cast<std::size_t>(last), '0');
  } else if (count > -last) {
    plain = digits;
    plain.insert(static_cast<std::size_t>(count + last), 1, '.');
  } else {
    plain = "0." + std::string(static_cast<std::size_t>(-last - count), '0') + digits;
  }
  std::string exponent_form = digits.substr(0, 1);
  if (count > 1) exponent_form += "." + digits.substr(1);
  exponent_form += "e" + std::to_string(last + count - 1);
  return plain.size() <= exponent_form.size() ? plain : exponent_form;
}

void SubtractOneFromLastDigit(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '0') {
      --digits[i];
      return;
    }
    digits[i] = '9';
  }
}

bool ReadsBackTo(const std::string& text, double value) {
  const TValueRead read = ReadValueText(text);
  return read.kind == TValueKind::Number && read.value == value;
}

// Read with correct rounding, as other programs read a table.
bool RoundsBackTo(const std::string& text, double value) {
  double read = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  return error == std::errc() && end == text.data() + text.size() && read == value;
}

bool BothReadBackTo(const std::string& text, double value) {
  return ReadsBackTo(text, value) && RoundsBackTo(text, value);
}

// The text with the fewest significant digits that `reads_back` takes back to
// `value` (finite, not zero); among equally short ones the nearest.
std::string ShortestText(double value, bool (*reads_back)(const std::string&, double)) {
  const std::string sign = std::signbit(value) ? "-" : "";
  const double magnitude = std::fabs(value);
  std::string fallback;
  for (int count = 1; count <= kMostDigits; ++count) {
    // The nearest text of `count` digits, then its two neighbours: when the
    // nearest lies at the edge of the double's interval, the reader's double
    // rounding may take it to the next double while a neighbour reads back.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::scientific, count - 1);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t e = text.find('e');
    std::string digits(text.substr(0, e));
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    const int last = exponent - count + 1;
    std::string lower = digits;
    SubtractOneFromLastDigit(lower);
    std::string upper = digits;
    AddOneToLastDigit(upper);
    for (const std::string& candidate : {digits, lower, upper}) {
      if (candidate.find_first_not_of('0') == std::string::npos) continue;
      const std::string candidate_text = sign + DecimalText(candidate, last);
      if (reads_back(candidate_text, value)) return candidate_text;
    }
    if (count == 17) fallback = sign + DecimalText(digits, last);
  }
  return fallback;
}

// A header name as a field: quoted, its quotes doubled, when it holds the
// delimiter, a quote or a line end, or begins or ends with a blank that the
// reader would trim.
std::string HeaderField(const std::string& name, char delimiter) {
  const bool blank_end =
      !name.empty() && (IsFieldBlank(name.front(), delimiter) || IsFieldBlank(name.back(), delimiter));
  if (!blank_end && name.find_first_of(std::string{delimiter, '"', '\r', '\n'}) == std::string::npos) return name;
  std::string field = "\"";
  for (const char c : name) {
    field += c;
    if (c == '"') field += '"';
  }
  return field + '"';
}

std::string_view WithoutBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

}  // namespace

std::string ExactValueText(double value) {
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  return ShortestText(value, ReadsBackTo);
}

std::string ExactTableValueText(double value) {
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  return ShortestText(value, BothReadBackTo);
}

std::string ExactDataFileText(std::span<const double> expr, std::span<const double> calc) {
  const std::size_t count = std::min(expr.size(), calc.size());
  std::string text = CountLine(static_cast<std::int32_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    text += ExactValueText(expr[i]);
    text += ' ';
    text += ExactValueText(calc[i]);
    text += "\r\n";
  }
  return text;
}

std::string ExactTableText(std::span<const double> expr, std::span<const double> calc, const std::string& expr_name,
                           const std::string& calc_name, char delimiter) {
  std::string text = HeaderField(expr_name, delimiter) + delimiter + HeaderField(calc_name, delimiter) + '\n';
  for (std::size_t i = 0; i < std::min(expr.size(), calc.size()); ++i) {
    text += ExactTableValueText(expr[i]);
    text += delimiter;
    text += ExactTableValueText(calc[i]);
    text += '\n';
  }
  return text;
}

std::int64_t CountRoundedValues(std::span<const double> expr, std::span<const double> calc) {
  std::int64_t rounded = 0;
  for (std::span<const double> column : {expr, calc}) {
    for (double value : column) {
      const TValueRead read = ReadValueText(WithoutBlanks(DataField(value)));
      if (read.kind != TValueKind::Number || read.value != value || std::signbit(read.value) != std::signbit(value)) {
        ++rounded;
      }
    }
  }
  return rounded;
}

}  // namespace velmora
