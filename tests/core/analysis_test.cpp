// The analysis as a value: a worked example by hand, the same texts and
// failure as the window's literal stages on the same data, and the same bits
// from two threads at once as from one after the other.

#include "analysis/Analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DataSetState.h"
#include "FindRanges.h"
#include "Recorder.h"
#include "ReferenceStart.h"
#include "WindowRecord.h"
#include "input/Ranges.h"
#include "numeric/Failure.h"
#include "text/ResultTexts.h"

namespace velmora {
namespace {

using Pairs = std::vector<std::pair<double, double>>;

struct TColumns {
  std::vector<double> expr, calc;
};

TColumns ColumnsOf(const Pairs& pairs) {
  TColumns columns;
  for (const auto& [a, b] : pairs) {
    columns.expr.push_back(a);
    columns.calc.push_back(b);
  }
  return columns;
}

TAgreement AnalyseBoth(const TColumns& columns) {
  return Analyse(columns.expr, columns.calc, TNumbers::WindowAndExact);
}

// expr 1, 2, 3 against calc 2, 4, 6: r = 12 / sqrt(6·24) = 1; CCC = 2·4 /
// (3·(2 − 4)² + 2 + 8) = 4/11; every residual is positive, so the empty side
// has a mean of 0 and IIC = r·0 = 0; both lines through the origin (slopes
// 1/2 and 2) fit exactly, so r0² = r² = 1 and rm2 = 1.
TEST(Analyse, WorkedExample) {
  const TAgreement a = Analyse(std::vector<double>{1, 2, 3}, std::vector<double>{2, 4, 6});
  EXPECT_EQ(a.n, 3);
  EXPECT_EQ(a.expr_range, (TColumnRange{1, 3}));
  EXPECT_EQ(a.calc_range, (TColumnRange{2, 6}));
  EXPECT_FALSE(a.Failure());
  EXPECT_EQ(a.window.r, 1.0);
  EXPECT_EQ(a.window.r2, 1.0);
  EXPECT_DOUBLE_EQ(*a.window.ccc, 4.0 / 11.0);
  EXPECT_EQ(a.window.iic, 0.0);
  EXPECT_EQ(a.window.rm2_expr_on_calc, 1.0);
  EXPECT_EQ(a.window.rm2_calc_on_expr, 1.0);
  EXPECT_EQ(a.window.rm2, 1.0);
  EXPECT_EQ(CCCText(*a.window.ccc, ','), "CCC            = 0,3636");
}

TEST(Analyse, FailuresAreValuesWithTheirStage) {
  struct TCase {
    const char* name;
    Pairs pairs;
    TStage stage;
    const char* message;
  };
  const TCase cases[] = {
      {"no pairs", {}, TStage::ShowR2, kInvalidOperation},
      {"constant expr", {{2.5, 1}, {2.5, 2}}, TStage::DrawPoints, kInvalidOperation},
      {"constant calc", {{1, 7}, {2, 7}}, TStage::DrawPoints, kInvalidOperation},
      {"SAA overflows", {{1e155, 1}, {2e155, 2}}, TStage::ShowR2, kOverflow},
  };
  for (const TCase& c : cases) {
    const TAgreement a = AnalyseBoth(ColumnsOf(c.pairs));
    ASSERT_TRUE(a.Failure()) << c.name;
    EXPECT_EQ(a.Failure()->stage, c.stage) << c.name;
    EXPECT_EQ(a.Failure()->message, c.message) << c.name;
    // Nothing after the failing stage has a value.
    EXPECT_FALSE(a.window.r) << c.name;
    EXPECT_FALSE(a.window.rm2) << c.name;
  }
}

// Where the window's rule loses digits (a large common offset, values near
// 3.6e-161 and 2.8e-163), the window's CCC and rm2 orientations are the exact
// values, whether the exact values are asked for or computed for the check
// alone; the averaged rm2 is the window's mean of the two kept. Expected bits
// from tests/core/derive_checked_stats.py (0.8 and 0.25 by hand: see
// stats_test.cpp); a failure of the rule stays.
TEST(Analyse, WindowValuesAreTheExactOnesWhereTheRuleLostDigits) {
  const Pairs six = {{1.13, 1.41}, {2.47, 2.12}, {3.02, 3.37}, {4.61, 4.29}, {5.38, 5.86}, {6.95, 6.48}};
  const auto scaled = [&](int power) {
    Pairs out;
    for (const auto& [a, b] : six) out.emplace_back(std::ldexp(a, power), std::ldexp(b, power));
    return out;
  };
  struct TCase {
    const char* name;
    Pairs pairs;
    double ccc;
    std::optional<double> expr_on_calc, calc_on_expr, rm2;  // empty: the rm2 stage fails
  };
  const TCase cases[] = {
      {"offset 1e16",
       {{1e16, 1e16 + 2}, {1e16 + 4, 1e16 + 4}, {1e16 + 8, 1e16 + 6}},
       0.8,
       0.5,
       0x1.14ec28e706f73p-104,
       0.25},
      {"offset 1e15, quarters",
       {{1e15 + 8.75, 1e15 + 7.25},
        {1e15 + 6.5, 1e15 + 6.5},
        {1e15 + 8.5, 1e15 + 7},
        {1e15 + 3, 1e15 + 3},
        {1e15 + 8.5, 1e15 + 7.75},
        {1e15 + 6.75, 1e15 + 5.5}},
       0x1.b11dc47711dc4p-1,
       0x1.89324fd4bd3e7p-1,
       0x1.4b819882a0953p-1,
       0x1.6a59f42baee9dp-1},
      {"near 3.6e-161", scaled(-533), 0x1.f580cc4648174p-1, 0x1.df5e3b24042c2p-1, 0x1.cd69f11265fb4p-1,
       0x1.d664161b3513bp-1},
      {"near 2.8e-163", scaled(-540), 0x1.f580cc4648174p-1, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const TCase& c : cases) {
    const TColumns columns = ColumnsOf(c.pairs);
    for (const TNumbers numbers : {TNumbers::Window, TNumbers::WindowAndExact}) {
      const TAgreement a = Analyse(columns.expr, columns.calc, numbers);
      EXPECT_EQ(a.window.ccc, c.ccc) << c.name;
      EXPECT_EQ(a.window.rm2_expr_on_calc, c.expr_on_calc) << c.name;
      EXPECT_EQ(a.window.rm2_calc_on_expr, c.calc_on_expr) << c.name;
      EXPECT_EQ(a.window.rm2, c.rm2) << c.name;
      if (c.rm2) {
        EXPECT_FALSE(a.Failure()) << c.name;
      } else {
        ASSERT_TRUE(a.Failure()) << c.name;
        EXPECT_EQ(a.Failure()->stage, TStage::ShowRmSquared) << c.name;
        EXPECT_EQ(a.Failure()->message, kInvalidOperation) << c.name;
      }
      // Computed for the check, the exact values are still not handed out unasked.
      EXPECT_EQ(a.exact.ccc.has_value(), numbers == TNumbers::WindowAndExact) << c.name;
    }
  }
}

// The window's log of the stages after reading, rendered from the value:
// the range notice, each result text, then the error box of the failure.
support::Log LogOf(const TAgreement& a) {
  support::Log log;
  log.push_back("info " + RangeNotice(a.expr_range.min, a.expr_range.max, a.calc_range.min, a.calc_range.max, '.'));
  const TStatValues& v = a.window;
  if (v.r) log.push_back("result Edit8 " + R2Text(*v.r, '.'));
  if (v.ccc) log.push_back("result Edit10 " + CCCText(*v.ccc, '.'));
  if (v.iic) log.push_back("result Edit12 " + IICText(*v.iic, '.'));
  if (v.rm2) log.push_back("result Edit11 " + RmSquaredText(*v.rm2_expr_on_calc, *v.rm2_calc_on_expr, '.'));
  if (a.Failure()) log.push_back("error " + ErrorBoxText(a.Failure()->message));
  return log;
}

// The literal stages after reading, on the window's record of `pairs`.
support::Log LiteralLog(const Pairs& pairs) {
  support::SetDataSet(pairs);
  support::TRecorder window;
  window.Run([] {
    FindRanges();
    const std::span<const double> expr = ExprColumn(), calc = CalcColumn();
    for (std::size_t i = 0; i < expr.size(); ++i) reference::DrawPoint(expr[i], calc[i]);
    reference::ShowStatistics();
  });
  return window.log;
}

constexpr double kMax = 1.7976931348623157e308;

TEST(Analyse, ShowsWhatTheLiteralStagesShow) {
  std::vector<Pairs> sets = {
      {},
      {{1, 2}},
      {{2.5, 1}, {2.5, 2}, {2.5, 3}},
      {{1e308, 1}, {1e308, 2}},
      {{1, kMax}, {2, -kMax}, {3, 1}},
      {{kMax, 1}, {-kMax, 2}, {1e308, 3}},
      {{1e-170, 1}, {2e-170, 2}, {3e-170, 4}},
      {{1e200, 1e200}, {1e200, -1e200}, {-1e200, 1e200}},
      {{1e15 + 1, 1e15 + 3}, {1e15 + 2, 1e15 + 1}, {1e15 + 3, 1e15 + 5}, {1e15 + 4, 1e15 + 3}},
  };
  std::mt19937_64 engine(23);
  std::uniform_real_distribution<double> unit(-2.0, 2.0);
  for (int round = 0; round < 300; ++round) {
    const double scale = round % 3 == 0 ? 1e150 : round % 3 == 1 ? 1e-150 : 1.0;
    Pairs pairs;
    for (std::size_t i = 0, n = 2 + engine() % 20; i < n; ++i) {
      pairs.emplace_back(unit(engine) * scale, engine() % 7 == 0 ? 1.0 : unit(engine));
    }
    sets.push_back(pairs);
  }
  for (const Pairs& pairs : sets) {
    const TAgreement a = AnalyseBoth(ColumnsOf(pairs));
    EXPECT_EQ(LogOf(a), LiteralLog(pairs)) << pairs.size() << " pairs";
  }
  support::ResetDataSet();
}

// Every double of the value by its bits (0 and −0 differ).
std::vector<std::uint64_t> Bits(const TAgreement& a) {
  std::vector<std::uint64_t> bits;
  const auto add = [&](const std::optional<double>& x) {
    std::uint64_t b = 0;
    if (x) std::memcpy(&b, &*x, sizeof b);
    bits.push_back(x ? 1 : 0);
    bits.push_back(b);
  };
  const TStatValues& w = a.window;
  for (const auto* x : {&w.r, &w.r2, &w.ccc, &w.iic, &w.rm2_expr_on_calc, &w.rm2_calc_on_expr, &w.rm2}) add(*x);
  const TExactValues& e = a.exact;
  for (const auto* x : {&e.r, &e.r2, &e.ccc, &e.iic, &e.rm2_expr_on_calc, &e.rm2_calc_on_expr, &e.rm2, &e.delta_rm2}) {
    add(*x);
  }
  for (const double x : {a.expr_range.min, a.expr_range.max, a.calc_range.min, a.calc_range.max}) add(x);
  bits.push_back(static_cast<std::uint64_t>(a.n));
  return bits;
}

TEST(Analyse, TwoThreadsAtOnceGiveTheBitsOfOneAfterTheOther) {
  // Small sets and sets large enough for the passes' own second thread.
  std::mt19937_64 engine(2);
  std::uniform_real_distribution<double> unit(-3.0, 9.0);
  std::vector<TColumns> sets;
  for (const std::size_t n : {7u, 1000u, 70000u, 131072u}) {
    for (int k = 0; k < 3; ++k) {
      TColumns c;
      const double offset = k == 1 ? 2500.0 : 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        const double x = unit(engine);
        c.expr.push_back(offset + x);
        c.calc.push_back(offset + x + unit(engine) / 3);
      }
      if (k == 2) c.calc.back() = 1e308;  // fails in CCC's deviations
      sets.push_back(std::move(c));
    }
  }
  std::vector<std::vector<std::uint64_t>> in_turn;
  for (const TColumns& c : sets) in_turn.push_back(Bits(AnalyseBoth(c)));

  std::vector<std::vector<std::uint64_t>> first(sets.size()), second(sets.size());
  // Each thread walks the sets in its own order, so that different data
  // run at the same time.
  std::thread one([&] {
    for (int pass = 0; pass < 3; ++pass)
      for (std::size_t i = 0; i < sets.size(); ++i) first[i] = Bits(AnalyseBoth(sets[i]));
  });
  std::thread other([&] {
    for (int pass = 0; pass < 3; ++pass)
      for (std::size_t i = sets.size(); i-- > 0;) second[i] = Bits(AnalyseBoth(sets[i]));
  });
  one.join();
  other.join();
  EXPECT_EQ(first, in_turn);
  EXPECT_EQ(second, in_turn);
}

}  // namespace
}  // namespace velmora
