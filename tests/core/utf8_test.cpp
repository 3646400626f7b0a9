// The UTF-8 check and repair: well-formed sequences by the table of RFC 3629
// kept, every byte that starts none replaced by U+FFFD, one for one.

#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

TEST(AsUtf8, KeepsValidSequencesAndReplacesTheRest) {
  EXPECT_EQ(AsUtf8("pIC50 \u00B5M \u2212 \U0001F600"), "pIC50 \u00B5M \u2212 \U0001F600");
  EXPECT_EQ(AsUtf8("\xC0\xAF"), "\uFFFD\uFFFD");            // overlong
  EXPECT_EQ(AsUtf8("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");  // surrogate
  EXPECT_EQ(AsUtf8("a\xE2\x88"), "a\uFFFD\uFFFD");          // cut short
}

// Each text, its repair and so whether it is UTF-8 already (the repair
// changes exactly the texts that are not).
TEST(Utf8, CheckAndRepairAgreeOnEveryEdge) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"m\xC3\xBCller", "m\xC3\xBCller"},                // U+00FC
      {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},          // U+10FFFF, the last
      {"\xED\x9F\xBF", "\xED\x9F\xBF"},                  // U+D7FF, below the surrogates
      {"\xEE\x80\x80", "\xEE\x80\x80"},                  // U+E000, above them
      {"\xE0\xA0\x80", "\xE0\xA0\x80"},                  // U+0800, the first of three bytes
      {"\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},          // U+10000, the first of four
      {"x\xFF.txt", "x\uFFFD.txt"},                      // never a lead byte
      {"\xC1\xBF", "\uFFFD\uFFFD"},                      // overlong U+007F
      {"\xE0\x9F\xBF", "\uFFFD\uFFFD\uFFFD"},            // overlong U+07FF
      {"\xF0\x8F\xBF\xBF", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // overlong U+FFFF
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xF5\x80\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // a lead byte past U+10FFFF
      {"\x80", "\uFFFD"},                                // a lone continuation byte
      {"\xC3\x28", "\uFFFD("},                           // a lead byte without its continuation
      {"\xE2\x82\xE2\x82\xAC", "\uFFFD\uFFFD\u20AC"},    // cut short, then a whole U+20AC
  };
  for (const auto& [text, repaired] : cases) {
    EXPECT_EQ(AsUtf8(text), repaired) << testing::PrintToString(text);
    EXPECT_EQ(IsUtf8(text), text == repaired) << testing::PrintToString(text);
    EXPECT_TRUE(IsUtf8(AsUtf8(text))) << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace velmora
