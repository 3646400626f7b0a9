#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>

#include "Failing.h"
#include "input/NumberSyntax.h"
#include "numeric/Failure.h"

namespace velmora {
namespace {

struct TCountCase {
  const char* token;
  std::optional<std::int32_t> expected;
};

class CountSyntax : public ::testing::TestWithParam<TCountCase> {};

TEST_P(CountSyntax, ParsesOrRejects) {
  EXPECT_EQ(ParseCount(GetParam().token), GetParam().expected) << GetParam().token;
}

INSTANTIATE_TEST_SUITE_P(Table, CountSyntax,
                         ::testing::Values(TCountCase{"10", 10}, TCountCase{"+7", 7}, TCountCase{"-3", -3},
                                           TCountCase{"0007", 7}, TCountCase{"2147483647", 2147483647},
                                           TCountCase{"-2147483648", INT32_MIN}, TCountCase{"2147483648", std::nullopt},
                                           TCountCase{"+2147483648", std::nullopt}, TCountCase{"$A", 10},
                                           TCountCase{"0xA", 10}, TCountCase{"0Xa", 10}, TCountCase{"xff", 255},
                                           TCountCase{"X1F", 31}, TCountCase{"-$A", -10}, TCountCase{"$FFFFFFFF", -1},
                                           TCountCase{"$80000000", INT32_MIN}, TCountCase{"-$80000000", INT32_MIN},
                                           TCountCase{"$000000001", 1}, TCountCase{"$100000000", std::nullopt},
                                           TCountCase{"2.0", std::nullopt}, TCountCase{"1e3", std::nullopt},
                                           TCountCase{"+", std::nullopt}, TCountCase{"-", std::nullopt},
                                           TCountCase{"$", std::nullopt}, TCountCase{"0x", std::nullopt},
                                           TCountCase{"--1", std::nullopt}, TCountCase{"+-1", std::nullopt},
                                           TCountCase{"$G", std::nullopt}, TCountCase{"10,", std::nullopt},
                                           TCountCase{"\xEF\xBB\xBF"
                                                      "3",
                                                      std::nullopt},
                                           TCountCase{"$-1", std::nullopt}));

struct TValueCase {
  const char* token;
  std::optional<double> expected;
};

class ValueSyntax : public ::testing::TestWithParam<TValueCase> {};

TEST_P(ValueSyntax, ParsesOrRejects) {
  const std::optional<double> value = ParseValue(GetParam().token);
  ASSERT_EQ(value.has_value(), GetParam().expected.has_value()) << GetParam().token;
  if (value) {
    EXPECT_EQ(*value, *GetParam().expected) << GetParam().token;
    EXPECT_EQ(std::signbit(*value), std::signbit(*GetParam().expected)) << GetParam().token;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValueSyntax,
    ::testing::Values(TValueCase{"1", 1.0}, TValueCase{"-2.25", -2.25}, TValueCase{"+0.5", 0.5}, TValueCase{".", 0.0},
                      TValueCase{"5.", 5.0}, TValueCase{".5", 0.5}, TValueCase{"-.5", -0.5}, TValueCase{"E5", 0.0},
                      TValueCase{"1e2", 100.0}, TValueCase{"1E+2", 100.0}, TValueCase{"25e-1", 2.5},
                      TValueCase{"0.1", 0.1}, TValueCase{"3.14159", 3.14159}, TValueCase{"-0", -0.0},
                      TValueCase{"0e999999", 0.0}, TValueCase{"1e-400", 0.0}, TValueCase{"4e-320", 4e-320},
                      TValueCase{"123456789012345678901234567890", 123456789012345678901234567890.0},
                      TValueCase{"1.7976931348623157e308", DBL_MAX}, TValueCase{"", 0.0}, TValueCase{"-", -0.0},
                      TValueCase{"INF", std::nullopt}, TValueCase{"NAN", std::nullopt},
                      TValueCase{"0x10", std::nullopt}, TValueCase{"1,5", std::nullopt},
                      TValueCase{"1.2.3", std::nullopt}, TValueCase{"1e", std::nullopt},
                      TValueCase{"1e+", std::nullopt}, TValueCase{"++1", std::nullopt}, TValueCase{"1;", std::nullopt},
                      TValueCase{"e", std::nullopt}, TValueCase{"1d2", std::nullopt}));

TEST(ValueSyntax, BeyondTheDoubleRangeOverflows) {
  for (const char* token : {"1e309", "1.7976931348623159e308", "-1e400", "1e999999999", "1e5000"}) {
    EXPECT_THAT([&] { ParseValue(token); }, support::FailsWith("Floating point overflow")) << token;
  }
}

}  // namespace
}  // namespace velmora
