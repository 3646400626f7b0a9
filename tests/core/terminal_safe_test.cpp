// Texts quoted in messages: control bytes as \xNN, a NUL kept as one, invalid
// UTF-8 replaced; printable ASCII and well-formed UTF-8 left as they are.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "text/TerminalSafe.h"

namespace velmora {
namespace {

using namespace std::string_literals;

TEST(TerminalSafe, EscapesControlBytesAndRepairsUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"pIC50", "pIC50"},
      {" !~", " !~"},                       // 0x20 and 0x7E are printable
      {"a\\x41", "a\\x41"},                 // a backslash is kept
      {"\x1B[31mred", "\\x1B[31mred"},      // an escape sequence
      {"a\0b"s, "a\\x00b"},                 // a NUL does not end the text
      {"\x01\x1F\x7F", "\\x01\\x1F\\x7F"},  // the edges of the controls
      {"a\tb\r\n", "a\\x09b\\x0D\\x0A"},    // tab and line ends too
      {"\xC2\xB5M", "\xC2\xB5M"},           // U+00B5 kept
      {"x\xFFy", "x\uFFFDy"},               // never a lead byte
      {"\xC0\x9B", "\uFFFD\uFFFD"},         // overlong ESC is no ESC
      {"\xE2\x88", "\uFFFD\uFFFD"},         // cut short
      {"\xFF\x1B", "\uFFFD\\x1B"},          // both at once
  };
  for (const auto& [text, safe] : cases) {
    EXPECT_EQ(TerminalSafe(text), safe) << "for a text of " << text.size() << " bytes";
  }
}

}  // namespace
}  // namespace velmora
