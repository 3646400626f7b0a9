// The companion's terminal texts: control bytes as \xNN, bidirectional
// controls as \uNNNN, everything else of well-formed UTF-8 kept.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "TerminalText.h"

namespace velmora::cli {
namespace {

TEST(TerminalText, EscapesControlsAndBidirectionalControls) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain.csv", "plain.csv"},
      {"esc\x1B[31mred.csv", "esc\\x1B[31mred.csv"},
      {"a\xE2\x80\xAA"
       "b\xE2\x80\xAE"
       "c",
       "a\\u202Ab\\u202Ec"},                                 // LRE and RLO, the range's ends
      {"\xE2\x81\xA6x\xE2\x81\xA9", "\\u2066x\\u2069"},      // LRI to PDI
      {"\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA",   // U+2029, U+202F, U+2065, U+206A
       "\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"},  // just outside: kept
      {"\xE2\x80\x8F", "\xE2\x80\x8F"},                      // U+200F, a mark, kept
      {"cut \xE2\x80", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},      // a control cut short is no control
      {"\xC2\xB5 \xE2\x80\xAE\x07", "\xC2\xB5 \\u202E\\x07"},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(TerminalText(text), shown) << shown;
    EXPECT_EQ(TerminalText(shown), shown) << "a safe text stays: " << shown;
  }
}

}  // namespace
}  // namespace velmora::cli
