// Control bytes escaped after the UTF-8 repair: a control byte is ASCII, so
// the repair keeps it and the escape sees every one.

#include "text/TerminalSafe.h"

#include "text/Utf8.h"

namespace velmora {

std::string TerminalSafe(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string repaired = AsUtf8(text);
  std::string safe;
  safe.reserve(repaired.size());
  for (const char c : repaired) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      safe += "\\x";
      safe += kHex[byte >> 4];
      safe += kHex[byte & 0xF];
    } else {
      safe += c;
    }
  }
  return safe;
}

}  // namespace velmora
