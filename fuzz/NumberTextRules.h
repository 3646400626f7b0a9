#pragma once
// What any text of the number rule must look like, checked from its shape:
// NAN, INF or -INF; a fixed form with exactly D decimals, at most 9 integer
// digits and no significant digit beyond the 9th; or a scientific form with a
// single leading digit and an exponent of at least D digits. Zero never
// carries a minus sign.

#include <cctype>
#include <string>
#include <string_view>

namespace velmora::fuzzing {

inline bool AllDigits(std::string_view s) {
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return !s.empty();
}

inline bool IsFixedForm(std::string_view text, int decimals, char separator) {
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  const std::size_t point = text.find(separator);
  if (point == std::string_view::npos) return false;
  const std::string_view integer = text.substr(0, point);
  const std::string_view fraction = text.substr(point + 1);
  if (!AllDigits(integer) || !AllDigits(fraction) || fraction.size() != std::size_t(decimals)) return false;
  if (integer.size() > 9 || (integer.size() > 1 && integer[0] == '0')) return false;
  int significant = 0;
  bool any_non_zero = false;
  for (char c : std::string(integer) + std::string(fraction)) {
    if (c != '0') any_non_zero = true;
    if (any_non_zero && ++significant > 9 && c != '0') return false;
  }
  return any_non_zero || !negative;
}

inline bool IsScientificForm(std::string_view text, int decimals, char separator) {
  if (text.starts_with('-')) text.remove_prefix(1);
  const std::size_t e = text.find('E');
  if (e == std::string_view::npos || e == 0) return false;
  std::string_view mantissa = text.substr(0, e);
  const std::string_view exponent = text.substr(e + 1);
  if (!AllDigits(exponent) || exponent.size() < std::size_t(decimals)) return false;
  if (exponent.size() > std::size_t(decimals) && exponent[0] == '0') return false;
  if (mantissa[0] < '1' || mantissa[0] > '9') return false;
  mantissa.remove_prefix(1);
  if (mantissa.empty()) return true;
  if (mantissa[0] != separator) return false;
  mantissa.remove_prefix(1);
  return AllDigits(mantissa) && mantissa.size() <= 8 && mantissa.back() != '0';
}

inline bool IsNumberText(std::string_view text, int decimals, char separator) {
  return text == "NAN" || text == "INF" || text == "-INF" || IsFixedForm(text, decimals, separator) ||
         IsScientificForm(text, decimals, separator);
}

}  // namespace velmora::fuzzing
