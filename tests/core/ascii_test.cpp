// The shared ASCII rules: trimming, lower-casing, case-blind suffixes.

#include "text/Ascii.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(Ascii, TrimsOnlyTheBlanksAtTheEnds) {
  EXPECT_EQ(TrimSpaceTab(" \t a b\t \t"), "a b");
  EXPECT_EQ(TrimSpaceTab("\t\t"), "");
  EXPECT_EQ(TrimSpaceTab("\ra\n"), "\ra\n");  // line ends and other controls stay
  EXPECT_EQ(TrimSpaces("  \ta\t  "), "\ta\t");
  EXPECT_EQ(TrimSpaces("   "), "");
}

TEST(Ascii, LowersOnlyAsciiCapitals) {
  EXPECT_EQ(AsciiLower("NaN N/A @[`{ AZ az"), "nan n/a @[`{ az az");
  // The bytes of "É" (C3 89) and a byte above 0x7F pass through.
  EXPECT_EQ(AsciiLower("\xC3\x89X\xFF"), "\xC3\x89x\xFF");
}

TEST(Ascii, SuffixIgnoresCaseOnBothSides) {
  EXPECT_TRUE(EndsWithIgnoringCase("DATA.CSV", ".csv"));
  EXPECT_TRUE(EndsWithIgnoringCase("data.csv", ".CsV"));
  EXPECT_TRUE(EndsWithIgnoringCase(".tsv", ".tsv"));
  EXPECT_FALSE(EndsWithIgnoringCase("tsv", ".tsv"));
  EXPECT_FALSE(EndsWithIgnoringCase("data.csv ", ".csv"));
}

}  // namespace
}  // namespace velmora
