// The bidirectional controls are three-byte UTF-8 sequences (E2 80 AA to AE,
// E2 81 A6 to A9); they are replaced after the repair, on well-formed text.

#include "TerminalText.h"

#include "text/TerminalSafe.h"

namespace velmora::cli {

namespace {

// The code point of the bidirectional control at `at`, or 0.
unsigned BidiControlAt(const std::string& text, std::size_t at) {
  if (at + 2 >= text.size() || text[at] != '\xE2') return 0;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  const auto third = static_cast<unsigned char>(text[at + 2]);
  if (second == 0x80 && third >= 0xAA && third <= 0xAE) return 0x2000u + (third - 0x80u);
  if (second == 0x81 && third >= 0xA6 && third <= 0xA9) return 0x2040u + (third - 0x80u);
  return 0;
}

}  // namespace

std::string TerminalText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string safe = TerminalSafe(text);
  std::string out;
  out.reserve(safe.size());
  for (std::size_t at = 0; at < safe.size(); ++at) {
    if (const unsigned code = BidiControlAt(safe, at); code != 0) {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xFu];
      at += 2;
    } else {
      out += safe[at];
    }
  }
  return out;
}

}  // namespace velmora::cli
