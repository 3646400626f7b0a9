// The analysis that runs the window's rules only where their texts could
// differ from the exact values' (TNumbers::ExactWithTexts): the same texts,
// failures and exact values as the full analysis, the cases its check must
// leave to the rules, and the sizes of the data that check reads.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "analysis/Analysis.h"
#include "analysis/SettledTexts.h"
#include "exact/ExactStatistics.h"
#include "numeric/Failure.h"
#include "text/ResultTexts.h"

namespace velmora {
namespace {

struct TColumns {
  std::vector<double> expr, calc;
};

TColumns Scaled(const TColumns& c, double factor) {
  TColumns out;
  for (const double x : c.expr) out.expr.push_back(x * factor);
  for (const double y : c.calc) out.calc.push_back(y * factor);
  return out;
}

// Eight pairs near 3000 whose exact R2 lies 8.7e-11 below 0.88235
// (tests/core/derive_settled_texts.py): the window's raw-sum r shows 0.8824.
const TColumns kBoundary = {{3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007},
                            {2997.0000673009399, 3001.084052735398, 3002.7048575146764, 3001.8993916915965,
                             3004.390362305347, 3004.2304677281686, 3005.3710734089223, 3007.6592737654755}};

// The same set with its first calc value moved away from the boundary.
TColumns Ordinary() {
  TColumns c = kBoundary;
  c.calc[0] = 2997.5;
  return c;
}

// The README's example of IIC's absolute bound: residual means 0.25 and 0.3.
const TColumns kIicExample = {{5.2, 6.1, 4.8, 6.4}, {5.0, 6.3, 5.1, 6.0}};

// Residuals d, −d, d, −d with d = 1e-21 to 50 bits (within 2^-50 of it):
// expr 0, 2d, 4d, 6d against calc d, d, 5d, 5d, every value exact.
const double kD = std::ldexp(std::round(std::ldexp(1e-21, 119)), -119);
const TColumns kIicAtItsBound = {{0, 2 * kD, 4 * kD, 6 * kD}, {kD, kD, 5 * kD, 5 * kD}};

// What the window shows after reading: the range notice, the four texts,
// then the failure.
std::vector<std::string> Shown(const TAgreement& a) {
  std::vector<std::string> shown{
      RangeNotice(a.expr_range.min, a.expr_range.max, a.calc_range.min, a.calc_range.max, '.')};
  const TStatValues& v = a.window;
  if (v.r) shown.push_back(R2Text(*v.r, '.'));
  if (v.ccc) shown.push_back(CCCText(*v.ccc, '.'));
  if (v.iic) shown.push_back(IICText(*v.iic, '.'));
  if (v.rm2) shown.push_back(RmSquaredText(*v.rm2_expr_on_calc, *v.rm2_calc_on_expr, '.'));
  if (a.Failure()) shown.push_back(StageName(a.Failure()->stage) + std::string(": ") + a.Failure()->message);
  return shown;
}

bool Settled(const TColumns& c) {
  TExactScales scales;
  const TExactValues exact = ExactStatistics(c.expr, c.calc, &scales);
  double largest_expr = 0, largest_calc = 0;
  for (const double x : c.expr) largest_expr = std::max(largest_expr, std::fabs(x));
  for (const double y : c.calc) largest_calc = std::max(largest_calc, std::fabs(y));
  return TextsSettled(c.expr.size(), exact, scales, largest_expr, largest_calc);
}

TEST(SettledTexts, TheRulesRunWhereATextOrAFailureCouldDiffer) {
  struct TCase {
    const char* name;
    TColumns columns;
    bool settled;
  };
  const TCase cases[] = {
      {"ordinary", Ordinary(), true},
      {"R2 within 1e-10 of a rounding boundary", kBoundary, false},
      {"IIC's example", kIicExample, true},
      {"IIC's example scaled by 1e-25: both means below 1e-21", Scaled(kIicExample, 1e-25), true},
      {"IIC's example scaled by 4e-21: one mean above 1e-21", Scaled(kIicExample, 4e-21), true},
      {"IIC's means both within 1e-15 of 1e-21", kIicAtItsBound, false},
      {"offset 1e16", {{1e16, 1e16 + 4, 1e16 + 8}, {1e16 + 2, 1e16 + 4, 1e16 + 6}}, false},
      {"sums of squares overflow", {{1e155, 2e155}, {1, 2}}, false},
      {"values near 1e-161", Scaled(Ordinary(), 3e-165), false},
      {"a constant column", {{1, 2, 3}, {4, 4, 4}}, false},
      {"one pair", {{1}, {2}}, false},
  };
  for (const TCase& c : cases) EXPECT_EQ(Settled(c.columns), c.settled) << c.name;
  // Where the check leaves the texts to the rules, they differ from the
  // exact values' texts.
  const TAgreement full = Analyse(kBoundary.expr, kBoundary.calc, TNumbers::WindowAndExact);
  EXPECT_EQ(R2Text(*full.window.r, '.'), "R2              = 0.8824");
  EXPECT_EQ(R2Text(*full.exact.r, '.'), "R2              = 0.8823");
}

TEST(SettledTexts, ShowWhatTheFullAnalysisShows) {
  std::vector<TColumns> sets = {
      {},
      {{1}, {2}},
      {{2.5, 2.5, 2.5}, {1, 2, 3}},
      {{1e308, 1e308}, {1, 2}},
      {{1, 2, 3}, {1.7976931348623157e308, -1.7976931348623157e308, 1}},
      {{1e-170, 2e-170, 3e-170}, {1, 2, 4}},
      {{1e200, 1e200, -1e200}, {1e200, -1e200, 1e200}},
      {{1e155, 2e155}, {1, 2}},
      {{1e15 + 1, 1e15 + 2, 1e15 + 3, 1e15 + 4}, {1e15 + 3, 1e15 + 1, 1e15 + 5, 1e15 + 3}},
      kBoundary,
      Ordinary(),
      kIicExample,
      Scaled(kIicExample, 1e-25),
      Scaled(kIicExample, 4e-21),
      kIicAtItsBound,
      Scaled(Ordinary(), 3e-165),
  };
  std::mt19937_64 engine(29);
  std::uniform_real_distribution<double> unit(-2.0, 2.0);
  for (int round = 0; round < 400; ++round) {
    const double scale = round % 4 == 0 ? 1e150 : round % 4 == 1 ? 1e-150 : 1.0;
    const double offset = round % 4 == 3 ? 3000.0 : 0.0;
    TColumns c;
    for (std::size_t i = 0, n = 2 + engine() % 20; i < n; ++i) {
      c.expr.push_back(offset + unit(engine) * scale);
      c.calc.push_back(offset + (engine() % 7 == 0 ? 1.0 : unit(engine)));
    }
    sets.push_back(c);
  }
  // Sets on which the exact sums run in pieces side by side.
  for (const std::size_t n : {70000UL, 1100000UL}) {
    TColumns c;
    for (std::size_t i = 0; i < n; ++i) {
      const double x = std::round(unit(engine) * 1e4) / 1e4;
      c.expr.push_back(x);
      c.calc.push_back(std::round((x + 0.3 * unit(engine)) * 1e4) / 1e4);
    }
    sets.push_back(c);
  }
  for (const TColumns& c : sets) {
    const TAgreement full = Analyse(c.expr, c.calc, TNumbers::WindowAndExact);
    const TAgreement fast = Analyse(c.expr, c.calc, TNumbers::ExactWithTexts);
    EXPECT_EQ(Shown(fast), Shown(full)) << c.expr.size() << " pairs";
    EXPECT_EQ(fast.exact, full.exact) << c.expr.size() << " pairs";
  }
}

// Σ(x − x̄)², Σ(y − ȳ)² and IIC's side means by hand.
TEST(ExactScales, SpreadsAndSideMeansByHand) {
  struct TCase {
    const char* name;
    TColumns columns;
    long double expr_spread, calc_spread, mean_plus, mean_minus;
  };
  // 1, 2, 3, 4 against 1.5, 1.5, 3.5, 3: means 2.5 and 2.375, spreads 5 and
  // 0.875² + 0.875² + 1.125² + 0.625² = 3.1875; residuals 0.5, −0.5, 0.5, −1:
  // means 0.5 and 0.75. Scaled by 2^600 the spreads leave the double range.
  // 1, 2, 3 against 2, 4, 6: residuals 1, 2, 3, so the empty side counts one
  // more on both: means 6/4 and 0.
  const TColumns hand = {{1, 2, 3, 4}, {1.5, 1.5, 3.5, 3}};
  const long double big = std::ldexp(1.0L, 600);
  const TCase cases[] = {
      {"by hand", hand, 5, 3.1875L, 0.5L, 0.75L},
      {"by hand times 2^600", Scaled(hand, std::ldexp(1.0, 600)), 5 * big * big, 3.1875L * big * big, 0.5L * big,
       0.75L * big},
      {"one side empty", {{1, 2, 3}, {2, 4, 6}}, 2, 8, 1.5L, 0},
  };
  for (const TCase& c : cases) {
    TExactScales s;
    ASSERT_TRUE(ExactStatistics(c.columns.expr, c.columns.calc, &s).r) << c.name;
    const auto near = [](long double got, long double expected) {
      return std::fabs(got - expected) <= std::ldexp(std::fabs(expected), -52);
    };
    EXPECT_TRUE(near(s.expr_spread, c.expr_spread)) << c.name;
    EXPECT_TRUE(near(s.calc_spread, c.calc_spread)) << c.name;
    EXPECT_TRUE(near(s.mean_plus, c.mean_plus)) << c.name;
    EXPECT_TRUE(near(s.mean_minus, c.mean_minus)) << c.name;
  }
}

}  // namespace
}  // namespace velmora
