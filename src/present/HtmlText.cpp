#include "HtmlText.h"

#include <cstdint>
#include <optional>

#include "text/Utf8.h"

namespace velmora::present {

namespace {

// The code point starting at `at` (in well-formed UTF-8) and its length.
std::uint32_t CodePointAt(std::string_view text, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return length = 1, lead;
  if (lead < 0xE0) return length = 2, ((lead & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
  if (lead < 0xF0) return length = 3, ((lead & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
  length = 4;
  return ((lead & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) | (byte(3) & 0x3Fu);
}

// What stands for a code point HTML calls a parse error in text, or nothing
// for one that is none: a C0 control other than tab and line feed and DEL
// as \xNN (as the terminal and the figure show them), a C1 control as
// \uNNNN, a noncharacter as U+FFFD.
std::optional<std::string> ParseErrorStandIn(std::uint32_t code) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  if (code == '\t' || code == '\n') return std::nullopt;
  if (code < 0x20 || code == 0x7F) return std::string{'\\', 'x', kHex[code >> 4], kHex[code & 0xFu]};
  if (code >= 0x80 && code <= 0x9F) return std::string{'\\', 'u', '0', '0', kHex[code >> 4], kHex[code & 0xFu]};
  if ((code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFEu) == 0xFFFEu) return std::string("\xEF\xBF\xBD");
  return std::nullopt;
}

}  // namespace

std::string HtmlEscaped(std::string_view text) {
  const std::string utf8 = AsUtf8(text);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t length = 1;
    if (const std::optional<std::string> stand_in = ParseErrorStandIn(CodePointAt(utf8, at, length))) {
      out += *stand_in;
      at += length;
      continue;
    }
    switch (utf8[at]) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.append(utf8, at, length);
    }
    at += length;
  }
  return out;
}

}  // namespace velmora::present
