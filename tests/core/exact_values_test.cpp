// The exact sums and the exact statistics against values derived with exact
// fractions (derive_exact_values.py, its output in exact_values.inc).

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ReferenceExactSums.h"
#include "Ulps.h"
#include "analysis/Analysis.h"
#include "exact/ExactStatistics.h"
#include "exact/ExactSum.h"
#include "exact/PairSums.h"

namespace velmora {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

struct TSumCase {
  const char* name;
  std::vector<double> values;
  std::vector<std::pair<double, double>> products;
  double expected;
};

struct TStatCase {
  const char* name;
  std::vector<double> expr, calc;
  std::vector<double> expected;  // r, r2, ccc, rm2_expr_on_calc, rm2_calc_on_expr, rm2, iic, delta_rm2
};

#include "Ulps.h"
#include "exact_values.inc"

using support::UlpsApart;

TEST(ExactSum, RoundsTheExactSumOfValuesAndProductsToTheNearestDouble) {
  for (const TSumCase& c : kSumCases) {
    TExactSum sum;
    for (const double v : c.values) sum.Add(v);
    for (const auto& [a, b] : c.products) sum.AddProduct(a, b);
    // Rounded to nearest, ties to even: the same double, bit for bit.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(sum.Rounded()), std::bit_cast<std::uint64_t>(c.expected))
        << c.name << ": " << sum.Rounded() << " for " << c.expected;
  }
}

TEST(ExactSum, ManyLargeTermsInOnePlaceStayExact) {
  // Each product of the largest mantissa with itself is below 2^106; three
  // million of them pass 2^127 in one place, as do the values.
  const double big = 0x1.fffffffffffffp+0;  // (2^53 − 1)·2^-52
  constexpr long kTerms = 3 * (1L << 20) + 5;
  TExactSum products, values;
  for (long i = 0; i < kTerms; ++i) {
    products.AddProduct(big, -big);
    values.Add(big);
  }
  mpz_t got, expected;
  mpz_init(got), mpz_init(expected);
  // −kTerms·(2^53 − 1)²·2^-104, in units of 2^-2148.
  products.Read(got);
  mpz_set_ui(expected, (1UL << 53) - 1);
  mpz_mul(expected, expected, expected);
  mpz_mul_si(expected, expected, -kTerms);
  mpz_mul_2exp(expected, expected, 2148 - 104);
  EXPECT_EQ(mpz_cmp(got, expected), 0);
  values.Read(got);
  mpz_set_ui(expected, (1UL << 53) - 1);
  mpz_mul_si(expected, expected, kTerms);
  mpz_mul_2exp(expected, expected, 2148 - 52);
  EXPECT_EQ(mpz_cmp(got, expected), 0);
  mpz_clear(got), mpz_clear(expected);
}

TEST(ExactSum, OrderOfAdditionsDoesNotMatter) {
  // Sums whose rounded running total depends on the order.
  const std::vector<double> values{1e100, 1.0, -1e100, 1e-100, 3.0, -1e-100, 0x1p-1074};
  TExactSum forwards, backwards;
  for (std::size_t i = 0; i < values.size(); ++i) {
    forwards.Add(values[i]);
    forwards.AddProduct(values[i], values[values.size() - 1 - i]);
    backwards.Add(values[values.size() - 1 - i]);
    backwards.AddProduct(values[values.size() - 1 - i], values[i]);
  }
  EXPECT_EQ(forwards.Rounded(), backwards.Rounded());
  mpz_t a, b;
  mpz_init(a), mpz_init(b);
  forwards.Read(a), backwards.Read(b);
  EXPECT_EQ(mpz_cmp(a, b), 0);
  mpz_clear(a), mpz_clear(b);
}

TEST(PairSums, EqualTheSumsTakenPairByPair) {
  // Sets whose blocks mix values near the block's largest with much smaller
  // ones, zeros of both signs, subnormals, and sizes from 2^-1074 to 2^1000,
  // over several blocks of pairs and beside an unfinished one.
  struct TColumns {
    const char* name;
    std::vector<double> expr, calc;
  };
  std::vector<TColumns> cases;
  const auto add = [&cases](const char* name, auto value_of, int count) {
    TColumns c{name, {}, {}};
    for (int i = 0; i < count; ++i) {
      const auto [x, y] = value_of(i);
      c.expr.push_back(x), c.calc.push_back(y);
    }
    cases.push_back(std::move(c));
  };
  add(
      "four decimals with near-zero values",
      [](int i) {
        const double x = std::round((((i * 7919) % 12000) / 1000.0 - 3.0) * 1e4) / 1e4;
        return std::pair{x, std::round((x + ((i * 104729) % 1401 - 700) / 1000.0) * 1e4) / 1e4};
      },
      1700);
  add(
      "signed zeros and tiny values among ones",
      [](int i) {
        const double small[] = {0.0, -0.0, 0x1p-1074, -0x1p-1022, 1e-300, 0x1p-60};
        return std::pair{i % 3 == 0 ? small[i % 6] : 1.0 + i, i % 5 == 0 ? small[(i + 1) % 6] : -2.5 * i};
      },
      1100);
  add(
      "near the largest integer scale and above it",
      [](int i) {
        return std::pair{std::ldexp(1.0 + i * 0x1p-40, 50 + (i / 300) % 12),
                         -std::ldexp(3.0 - i * 0x1p-41, 48 + i % 5)};
      },
      1500);
  add(
      "subnormals only",
      [](int i) {
        return std::pair{(i + 1) * 0x1p-1074, -(i % 7) * 0x1p-1070};
      },
      600);
  add(
      "huge and tiny together",
      [](int i) {
        return std::pair{i % 2 ? 1e300 / (i + 1) : 3e-300 * i, i % 3 ? -7e299 : 1e-310};
      },
      900);
  for (const TColumns& c : cases) {
    TPairSums got;
    ASSERT_TRUE(PairSumsOf(c.expr, c.calc, got)) << c.name;
    TPairSums expected;
    support::PairByPairSums(c.expr, c.calc, expected);
    EXPECT_EQ(support::FirstDifferentSum(got, expected), -1) << c.name;
    // Split into pieces side by side, at block boundaries and inside blocks,
    // and into more pieces than a short set has pairs.
    for (const std::size_t parts : {2UL, 3UL, 7UL, 8UL, 9UL}) {
      TPairSums pieces;
      ASSERT_TRUE(PairSumsOf(c.expr, c.calc, pieces, parts)) << c.name << " in " << parts;
      EXPECT_EQ(support::FirstDifferentSum(pieces, expected), -1) << c.name << " in " << parts;
      const std::size_t few = 5;
      TPairSums short_got, short_expected;
      ASSERT_TRUE(PairSumsOf(std::span(c.expr).first(few), std::span(c.calc).first(few), short_got, parts));
      support::PairByPairSums(std::span(c.expr).first(few), std::span(c.calc).first(few), short_expected);
      EXPECT_EQ(support::FirstDifferentSum(short_got, short_expected), -1) << c.name << " short in " << parts;
    }
  }
}

TEST(PairSums, RefuseAValueThatIsNotFiniteInAnyBlock) {
  for (const std::size_t at : {0UL, 511UL, 512UL, 1300UL}) {
    for (const double bad : {kInf, -kInf, kNone}) {
      std::vector<double> expr(1400, 1.5), calc(1400, -2.0);
      (at % 2 ? expr : calc)[at] = bad;
      TPairSums sums;
      EXPECT_FALSE(PairSumsOf(expr, calc, sums)) << at << " " << bad;
      for (const std::size_t parts : {2UL, 3UL, 8UL}) {
        TPairSums pieces;
        EXPECT_FALSE(PairSumsOf(expr, calc, pieces, parts)) << at << " " << bad << " in " << parts;
      }
    }
  }
}

std::vector<std::optional<double>> Fields(const TExactValues& v) {
  return {v.r, v.r2, v.ccc, v.rm2_expr_on_calc, v.rm2_calc_on_expr, v.rm2, v.iic, v.delta_rm2};
}

const char* const kFieldNames[] = {"r", "r2", "ccc", "rm2_expr_on_calc", "rm2_calc_on_expr", "rm2", "iic", "delta_rm2"};

TEST(ExactStatistics, EachValueIsWithinAnUlpOfItsFormulasExactValue) {
  for (const TStatCase& c : kStatCases) {
    const TAgreement agreement = Analyse(c.expr, c.calc, TNumbers::WindowAndExact);
    const std::vector<std::optional<double>> got = Fields(agreement.exact);
    for (std::size_t i = 0; i < got.size(); ++i) {
      const std::string where = std::string(c.name) + ", " + kFieldNames[i];
      if (std::isnan(c.expected[i])) {
        EXPECT_FALSE(got[i].has_value()) << where << ": " << *got[i];
        continue;
      }
      ASSERT_TRUE(got[i].has_value()) << where;
      EXPECT_LE(UlpsApart(*got[i], c.expected[i]), 1) << where << ": " << *got[i] << " for " << c.expected[i];
    }
  }
}

TEST(ExactStatistics, ALongSetSummedInTwoHalvesGivesTheExactValues) {
  std::vector<double> expr, calc;
  for (int i = 0; i <= 70000; ++i) {
    expr.push_back(1e9 + i * 0.25);
    calc.push_back(expr.back() + ((i * 7919) % 13) * 0.125 - 0.75);
  }
  const std::vector<std::optional<double>> got = Fields(Analyse(expr, calc, TNumbers::WindowAndExact).exact);
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_TRUE(got[i].has_value()) << kFieldNames[i];
    EXPECT_LE(UlpsApart(*got[i], kLongSetExpected[i]), 1) << kFieldNames[i] << ": " << *got[i];
  }
}

TEST(ExactStatistics, LargeOffsetsGiveTheValuesWithoutThem) {
  // CCC of 0, 4, 8 against 2, 4, 6 is 2·16/(32 + 8) = 0.8 by hand; r is 1.
  // Neither changes when 1e16 is added to every value (all exact doubles).
  for (const double offset : {0.0, 1e8, 1e12, 1e16}) {
    const std::vector<double> expr{offset, offset + 4, offset + 8}, calc{offset + 2, offset + 4, offset + 6};
    const TExactValues v = Analyse(expr, calc, TNumbers::WindowAndExact).exact;
    ASSERT_TRUE(v.ccc && v.r && v.r2) << offset;
    EXPECT_EQ(*v.ccc, 0.8) << offset;
    EXPECT_EQ(*v.r, 1.0) << offset;
    EXPECT_EQ(*v.r2, 1.0) << offset;
  }
}

TEST(ExactStatistics, UndefinedWithoutPairsOrWithAValueThatIsNotFinite) {
  EXPECT_EQ(ExactStatistics({}, {}), TExactValues{});
  const std::vector<double> expr{1.0, 2.0, kInf}, calc{1.0, 3.0, 2.0};
  EXPECT_EQ(ExactStatistics(expr, calc), TExactValues{});
  const std::vector<double> nan_calc{1.0, kNone, 2.0};
  EXPECT_EQ(ExactStatistics(calc, nan_calc), TExactValues{});
  // The same value in every pair: CCC's denominator is 0 as well.
  const std::vector<double> same{2.5, 2.5};
  EXPECT_EQ(ExactStatistics(same, same), TExactValues{});
}

}  // namespace
}  // namespace velmora
