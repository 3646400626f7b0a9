// Feeds arbitrary extended-precision bit patterns and decimal counts to the
// number text and checks its shape and its value against the input.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "NumberTextRules.h"
#include "text/NumberText.h"

namespace {

// The value of a fixed-form text (full stop separator), exactly enough to
// compare with the input.
long double ParseFixed(const std::string& text) {
  long double value = 0;
  long double scale = 1;
  bool fraction = false;
  for (char c : text) {
    if (c == '.') {
      fraction = true;
    } else if (c >= '0' && c <= '9') {
      if (fraction) {
        scale /= 10;
        value += (c - '0') * scale;
      } else {
        value = value * 10 + (c - '0');
      }
    }
  }
  return text.starts_with('-') ? -value : value;
}

void Fail(const char* what, long double x, int decimals, const std::string& text) {
  std::fprintf(stderr, "%s: %.21Lg with %d decimals gave \"%s\"\n", what, x, decimals, text.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 11) return 0;
  long double x = 0;
  std::memcpy(&x, data, 10);
  const int decimals = 3 + (data[10] & 1);
  const char separator = (data[10] & 2) ? ',' : '.';
  const std::string text = velmora::FormatResult(x, decimals, separator);
  if (!velmora::fuzzing::IsNumberText(text, decimals, separator)) Fail("shape", x, decimals, text);
  if (std::isnan(x) != (text == "NAN")) Fail("not-a-number", x, decimals, text);
  if (std::isinf(x) && text != (x > 0 ? "INF" : "-INF")) Fail("infinity", x, decimals, text);
  if (!std::isfinite(x)) return 0;
  if (text.find('E') != std::string::npos) {
    if (std::fabs(x) < 9.9999999949e8L) Fail("scientific form below ten integer digits", x, decimals, text);
    return 0;
  }
  std::string plain = text;
  for (char& c : plain) {
    if (c == ',') c = '.';
  }
  // Rounded to D decimals, or to 9 significant digits where fewer decimals
  // remain; the 18-digit intermediate adds at most a relative 1e-17.
  const long double shown = ParseFixed(plain);
  const long double integer_digits = std::fabs(x) >= 1 ? std::floor(std::log10(std::fabs(shown) + 0.5L)) + 1 : 0;
  const long double unit = std::pow(10.0L, std::max<long double>(-decimals, integer_digits - 9));
  if (std::fabs(shown - x) > unit / 2 * (1 + 1e-9L) + std::fabs(x) * 1e-17L) Fail("value", x, decimals, text);
  if ((x < 0) != text.starts_with('-') && shown != 0) Fail("sign", x, decimals, text);
  return 0;
}
