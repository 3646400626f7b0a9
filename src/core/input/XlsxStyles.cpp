#include "input/XlsxStyles.h"

#include "text/Ascii.h"

namespace velmora {

bool IsDateFormatCode(std::string_view code) {
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = AsciiLower(code[i]);
    if (c == '"') {
      const std::size_t close = code.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;  // the next character is shown, padded or repeated as it is
    } else if (c == '[') {
      const std::size_t close = code.find(']', i + 1);
      if (close == std::string_view::npos) return false;
      // [h], [mm], [ss]: elapsed time; colours, conditions and locales are not.
      const std::string lower = AsciiLower(code.substr(i + 1, close - i - 1));
      if (!lower.empty() && lower.find_first_not_of(lower[0]) == std::string::npos &&
          (lower[0] == 'h' || lower[0] == 'm' || lower[0] == 's')) {
        return true;
      }
      i = close;
    } else if (c == 'y' || c == 'd' || c == 'm' || c == 'h' || c == 's') {
      return true;
    }
  }
  return false;
}

}  // namespace velmora
