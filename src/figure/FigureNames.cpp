// Names as the figure draws them: the title a file gives, and any name made
// drawable by every font.

#include <string>

#include "Figure.h"
#include "text/Utf8.h"

namespace velmora {

std::string FigureTitle(const std::string& file) {
  if (file == "-") return "standard input";
  const std::size_t slash = file.find_last_of('/');
  return slash == std::string::npos || slash + 1 == file.size() ? file : file.substr(slash + 1);
}

std::string DrawnName(std::string_view name) {
  const std::string text = AsUtf8(name);
  std::string drawn;
  drawn.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      drawn += "\\x";
      drawn += kHex[byte >> 4];
      drawn += kHex[byte & 0xF];
    } else {
      drawn += c;
    }
  }
  return drawn;
}

}  // namespace velmora
