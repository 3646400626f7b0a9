#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>

#include "DataSetState.h"
#include "DecimalSeparator.h"
#include "LoadData.h"
#include "Recorder.h"
#include "WindowRecord.h"
#include "input/ByteSource.h"
#include "text/NumberText.h"

namespace velmora {
namespace {

struct TTextCase {
  const char* name;
  long double value;
  int decimals;
  std::string text;  // with a full stop as separator
};

void PrintTo(const TTextCase& c, std::ostream* out) { *out << c.name; }

constexpr long double kInf = std::numeric_limits<long double>::infinity();
constexpr long double kNan = std::numeric_limits<long double>::quiet_NaN();

// The separator in use during a test; a full stop again afterwards.
class SeparatorTest : public ::testing::Test {
 protected:
  void TearDown() override { SetDecimalSeparator('.'); }
};

class FormatResultTable : public ::testing::TestWithParam<std::tuple<TTextCase, char>> {
 protected:
  void TearDown() override { SetDecimalSeparator('.'); }
};

TEST_P(FormatResultTable, WritesTheText) {
  const auto& [c, separator] = GetParam();
  std::string expected = c.text;
  std::replace(expected.begin(), expected.end(), '.', separator);
  SetDecimalSeparator(separator);
  EXPECT_EQ(FormatResult(c.value, c.decimals, separator), expected);
}

// Values written with an L suffix are the extended values a stage passes; the
// expected texts are worked by hand from the 18-digit string of each value.
const TTextCase kTextCases[] = {
    {"Plain", 0.87654321L, 4, "0.8765"},
    {"ExactTieRoundsAway", 0.03125L, 4, "0.0313"},
    {"NegativeExactTieRoundsAway", -0.03125L, 4, "-0.0313"},
    {"TieOfTheEighteenDigitForm", 123.45675L, 4, "123.4568"},
    // The double 123.45675 is 123.456749999999999545...; 18 digits make it a tie.
    {"TieOfTheDoublesEighteenDigitForm", 123.45675, 4, "123.4568"},
    // 0.03125 - 2^-68 = 0.031249999999999999996611...; its 18-digit
    // form 3.12500000000000000e-2 is a tie (python3: Fraction(1,32) -
    // Fraction(1,2**68) in Decimal with 60 digits).
    {"JudgedOnTheEighteenDigitForm", std::nextafter(0.03125L, 0.0L), 4, "0.0313"},
    {"CarryIntoTheIntegerPart", 0.99996L, 4, "1.0000"},
    {"NegativeCarryIntoTheIntegerPart", -0.99996L, 4, "-1.0000"},
    {"CarryInsideDropsTrailingZero", 0.0195L, 3, "0.020"},
    {"NegativeRoundingToZeroHasNoSign", -0.00004L, 4, "0.0000"},
    {"NegativeHalfAtTheLastDecimal", -0.00005L, 4, "-0.0001"},
    {"HalfAtTheLastDecimalThreeDecimals", 0.0005L, 3, "0.001"},
    {"BelowHalfThreeDecimals", -0.0004L, 3, "0.000"},
    {"FarBelowTheLastDecimal", -1e-20L, 4, "0.0000"},
    {"BeyondTheDoubleRangeTiny", 1e-4000L, 4, "0.0000"},
    {"SmallestDenormalDouble", 4.9406564584124654e-324L, 4, "0.0000"},
    {"Zero", 0.0L, 4, "0.0000"},
    {"NegativeZero", -0.0L, 4, "0.0000"},
    {"NegativeZeroThreeDecimals", -0.0L, 3, "0.000"},
    {"IntegerPartPaddedWithZeros", 100.0L, 3, "100.000"},
    {"NineDigitsSurvive", 1234567.8915L, 4, "1234567.8900"},
    {"NineIntegerDigitsStayFixed", 999999999.4L, 4, "999999999.0000"},
    {"ThreeDecimals", 0.0625L, 3, "0.063"},
    {"ThreeDecimalsTie", 12345.6785L, 3, "12345.679"},
    // The double 12345.6785 is 12345.6784999999999854...: a tie at 18 digits.
    {"ThreeDecimalsTieOfADouble", 12345.6785, 3, "12345.679"},
    {"ThreeDecimalsCarryToANewDigit", 999999.9996L, 3, "1000000.000"},
    {"CarryIntoTheScientificForm", 999999999.99996L, 4, "1E0009"},
    {"Scientific", 1234567890.5L, 4, "1.23456789E0009"},
    {"ScientificThreeDecimals", 1234567890.5L, 3, "1.23456789E009"},
    {"NegativeScientific", -1234567890.5L, 3, "-1.23456789E009"},
    {"ScientificCarryRaisesTheExponent", 9999999999.4L, 4, "1E0010"},
    {"LargestDouble", DBL_MAX, 4, "1.79769313E0308"},
    {"ExponentWiderThanThePadding", 1e4000L, 3, "1E4000"},
    {"NotANumber", kNan, 4, "NAN"},
    {"NegativeNotANumberIsUnsigned", -kNan, 3, "NAN"},
    {"Infinity", kInf, 4, "INF"},
    {"MinusInfinity", -kInf, 3, "-INF"},
};

INSTANTIATE_TEST_SUITE_P(Table, FormatResultTable,
                         ::testing::Combine(::testing::ValuesIn(kTextCases), ::testing::Values('.', ',')),
                         [](const ::testing::TestParamInfo<std::tuple<TTextCase, char>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == ',' ? "Comma" : "FullStop");
                         });

TEST_F(SeparatorTest, IsAFullStopUntilSetAndNeverGroups) {
  EXPECT_EQ(DecimalSeparator(), '.');
  SetDecimalSeparator(',');
  EXPECT_EQ(DecimalSeparator(), ',');
  EXPECT_EQ(FormatResult(123456789.0L, 4, DecimalSeparator()), "123456789,0000");
}

// The window runs with the user's C locale in force; neither the number text
// nor the data file reader may follow it.
class GermanCLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    support::ResetDataSet();
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup.sh generates de_DE.UTF-8";
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(GermanCLocale, TextsAndDataFilesKeepTheirFullStop) {
  EXPECT_EQ(FormatResult(1234567.8915L, 4, '.'), "1234567.8900");
  EXPECT_EQ(FormatResult(1234567890.5L, 3, '.'), "1.23456789E009");

  support::TRecorder window;
  TMemorySource source("1\n1.5 2.25\n");
  window.Run([&] { ReadDataSet(source); });
  EXPECT_EQ(window.log, std::vector<std::string>{"count n=1"});
  EXPECT_EQ(ExprCalcData.Expr[0], 1.5);
  EXPECT_EQ(ExprCalcData.Calc[0], 2.25);
}

}  // namespace
}  // namespace velmora
