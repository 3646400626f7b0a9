#include "input/DataFileWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "io/ReplaceFile.h"
#include "numeric/DigitString.h"
#include "numeric/Failure.h"

namespace velmora {

namespace {

// ---------------------------------------------------------------------------
// The field of one value

constexpr std::size_t kFieldWidth = 9;
constexpr int kDecimals = 3;
constexpr double kScientificFrom = 0x1p120;
constexpr int kSignificantDigits = 18;  // one before the point, 17 after

std::string RightAligned(std::string text) {
  if (text.size() < kFieldWidth) text.insert(0, kFieldWidth - text.size(), ' ');
  return text;
}

// The integer and fraction digits of |x| written with 17 digits after the
// point: in plain form below 10, else from the 18 significant digits (the
// integer positions beyond them are zeros).
void PointForm(double magnitude, std::string& integer, std::string& fraction) {
  if (magnitude < 10.0) {
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::fixed, 17);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t point = text.find('.');
    integer = std::string(text.substr(0, point));
    fraction = std::string(text.substr(point + 1));
    return;
  }
  const TDigitString form = SignificantDigits(magnitude, kSignificantDigits);
  const auto integer_digits = static_cast<std::size_t>(form.exponent + 1);
  if (integer_digits >= form.digits.size()) {
    integer = form.digits + std::string(integer_digits - form.digits.size(), '0');
    fraction.clear();
  } else {
    integer = form.digits.substr(0, integer_digits);
    fraction = form.digits.substr(integer_digits);
  }
}

// |x| with 3 decimals, rounded half away from zero on the fourth decimal.
std::string FixedText(double magnitude) {
  std::string integer;
  std::string fraction;
  PointForm(magnitude, integer, fraction);
  fraction.resize(std::max<std::size_t>(fraction.size(), kDecimals + 1), '0');
  std::string kept = integer + fraction.substr(0, kDecimals);
  if (fraction[kDecimals] >= '5') AddOneToLastDigit(kept);
  kept.insert(kept.size() - kDecimals, 1, '.');
  return kept;
}

// "-" or a blank, d.d, "E", the exponent's sign and four digits; the second
// digit rounded half away from zero on the third of the 18.
std::string ScientificText(double value) {
  TDigitString form = SignificantDigits(std::fabs(value), kSignificantDigits);
  std::string kept = form.digits.substr(0, 2);
  if (form.digits[2] >= '5') AddOneToLastDigit(kept);
  if (kept.size() > 2) {  // 9.95 and up became 10.
    kept.resize(2);
    ++form.exponent;
  }
  std::string exponent = std::to_string(std::abs(form.exponent));
  exponent.insert(0, 4 - std::min<std::size_t>(4, exponent.size()), '0');
  std::string text(1, std::signbit(value) ? '-' : ' ');
  text += kept.substr(0, 1) + "." + kept.substr(1, 1) + "E";
  text += form.exponent < 0 ? '-' : '+';
  return text + exponent;
}

// ---------------------------------------------------------------------------
// The output file

}  // namespace

std::string DataField(double value) {
  if (std::isnan(value)) return RightAligned("Nan");
  if (std::isinf(value)) return RightAligned(value > 0 ? "+Inf" : "-Inf");
  const double magnitude = std::fabs(value);
  if (magnitude >= kScientificFrom) return ScientificText(value);
  return RightAligned((std::signbit(value) ? "-" : "") + FixedText(magnitude));
}

std::string CountLine(std::int32_t count) {
  std::array<char, 16> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), count);
  return std::string(buffer.data(), result.ptr) + "\r\n";
}

std::string PairLine(double expr, double calc) {
  std::string calc_field = DataField(calc);
  if (calc_field.front() != ' ') calc_field.insert(0, 1, ' ');
  return DataField(expr) + calc_field + "\r\n";
}

std::string DataFileText(std::int32_t count, std::span<const double> expr, std::span<const double> calc) {
  std::string text = CountLine(count);
  for (std::size_t i = 0; i < std::min(expr.size(), calc.size()); ++i) text += PairLine(expr[i], calc[i]);
  return text;
}

void SaveDataTo(const std::string& file_name, std::int32_t count, std::span<const double> expr,
                std::span<const double> calc) {
  if (const int error_code = WriteDataFile(file_name, count, expr, calc); error_code != 0) {
    Fail(SystemErrorMessage(error_code));
  }
}

int WriteDataFile(const std::string& file_name, std::int32_t count, std::span<const double> expr,
                  std::span<const double> calc) {
  // After a failure every later call returns it again, so only Commit's
  // result needs looking at.
  TReplacement file;
  if (const int error_code = file.Open(file_name); error_code != 0) return error_code;
  file.Write(CountLine(count));
  for (std::size_t i = 0; i < std::min(expr.size(), calc.size()); ++i) {
    if (file.Write(PairLine(expr[i], calc[i])) != 0) break;
  }
  return file.Commit();
}

}  // namespace velmora
