// The exact value texts of --save-as-exact: the fewest digits that the data
// file's reader reads back to the same double, also where its double rounding
// takes the shortest correctly rounded text to a neighbour. Expected texts
// from derive_exact_text.py.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "input/ExactText.h"
#include "input/NumberSyntax.h"

namespace velmora {
namespace {

struct TExactCase {
  double value;
  const char* text;
};

class ExactTexts : public ::testing::TestWithParam<TExactCase> {};

TEST_P(ExactTexts, FewestDigitsThatReadBack) {
  const TExactCase& c = GetParam();
  EXPECT_EQ(ExactValueText(c.value), c.text);
  const std::optional<double> back = ParseValue(c.text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, c.value);
  EXPECT_EQ(std::signbit(*back), std::signbit(c.value));
}

INSTANTIATE_TEST_SUITE_P(
    Values, ExactTexts,
    ::testing::Values(
        // The shortest correctly rounded text (16 digits) reads as a
        // neighbour here; 17 digits are needed.
        TExactCase{0x1.811d1efef1275p+2, "6.0174024095218686"}, TExactCase{0x1.1072778fc8c51p+2, "4.2569865135329374"},
        TExactCase{0x1.651f85795b56fp-8, "0.0054492665161495054"},
        TExactCase{0x1.624dba96c2f13p-8, "0.0054062443293892036"},
        TExactCase{0x1.39481bde087bbp+18, "320800.43542682723"},
        TExactCase{0x1.3c21307891459p+18, "323716.75735885423"},
        TExactCase{0x1.1153a546038bfp+75, "4.0335907462240476e22"},
        TExactCase{0x1.c72a6090c96adp+75, "6.7170577226239664e22"},
        TExactCase{0x1.600bb0a2d39efp-100, "1.0848244577493289e-30"},
        TExactCase{0x1.75da179f8ecd5p-98, "4.6080807244819036e-30"},
        TExactCase{0x1.10c7d2a77cde7p+135, "4.6411206976526145e40"},
        TExactCase{0x1.ecc892110341bp+133, "2.0960691068082379e40"},
        // Plain values, the extremes, the two forms and the signs.
        TExactCase{0x1.4cccccccccccdp+2, "5.2"}, TExactCase{0x1.999999999999ap-4, "0.1"},
        TExactCase{0x1.5555555555555p-2, "0.3333333333333333"}, TExactCase{0x0.0000000000001p-1022, "5e-324"},
        TExactCase{0x1.fffffffffffffp+1023, "1.7976931348623157e308"}, TExactCase{0x1.d6f3454000000p+26, "123456789"},
        TExactCase{0x1.ad7f29abcaf48p-24, "1e-7"}, TExactCase{-0x1.0000000000000p-4, "-0.0625"},
        TExactCase{0x1.43a272d9e0e51p-10, "0.0012345678901234567"}, TExactCase{0.0, "0"}, TExactCase{-0.0, "-0"},
        TExactCase{1e22, "1e22"}, TExactCase{-1500.0, "-1500"}));

// Every double read back: random bit patterns over the whole finite range.
TEST(ExactValueText, RandomDoublesReadBack) {
  std::mt19937_64 engine(17);
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t bits = engine();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    const std::string text = ExactValueText(value);
    const std::optional<double> back = ParseValue(text);
    ASSERT_TRUE(back) << text;
    ASSERT_EQ(*back, value) << text;
    ASSERT_LE(text.size(), std::size_t{24}) << text;
  }
}

TEST(ExactDataFileText, CountThenPairs) {
  const std::vector<double> expr{1.5, -0.0, 6.0174024095218686};
  const std::vector<double> calc{2.0, 1e-7, 0.1};
  EXPECT_EQ(ExactDataFileText(expr, calc), "3\r\n1.5 2\r\n-0 1e-7\r\n6.0174024095218686 0.1\r\n");
}

TEST(CountRoundedValues, ValuesThatThreeDecimalsChange) {
  // 0.0625 becomes 0.063 and -1.0005 becomes -1.001; 2.5 and -0.0 stay.
  const std::vector<double> expr{2.5, 0.0625, -0.0};
  const std::vector<double> calc{-1.0005, 3.0, 1.25};
  EXPECT_EQ(CountRoundedValues(expr, calc), 2);
  EXPECT_EQ(CountRoundedValues(calc, calc), 2);  // -1.0005 twice
  EXPECT_EQ(CountRoundedValues({}, {}), 0);
}

}  // namespace
}  // namespace velmora
