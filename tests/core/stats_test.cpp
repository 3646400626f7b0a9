// The four statistics: the texts the stages show, the values they keep, and
// the functions on the columns.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "DataSetState.h"
#include "Failing.h"
#include "LoadData.h"
#include "Recorder.h"
#include "ReferenceStart.h"
#include "WindowRecord.h"
#include "exact/ExactStatistics.h"
#include "numeric/Failure.h"
#include "stats/Correlation.h"
#include "stats/ExactCheck.h"
#include "stats/Iic.h"
#include "stats/RmSquared.h"

// Expected values: by hand for the small data sets (the sums and residuals at
// each row), and for every row and the data file by the exact computation of
// tests/cli/derive_expected.py on the double values of the pairs
// (`python3 tests/cli/derive_expected.py --core`), which also replays the
// extended arithmetic of the raw-sum form of r that fails on the nearly
// constant columns, where R2 then takes the centred r.

namespace velmora {
namespace {

using support::Log;
using support::Pairs;

const std::string kInvalid = "error Invalid floating point operation.";
const std::string kDivisionByZero = "error Floating point division by zero.";

// The four result texts as the window receives them, in the order the
// stages run: R2, CCC, IIC, averaged rm2.
Log Results(const char* r2, const char* ccc, const char* iic, const char* rm2) {
  return {"result Edit8 R2" + std::string(14, ' ') + "= " + r2, "result Edit10 CCC" + std::string(12, ' ') + "= " + ccc,
          "result Edit12 IIC" + std::string(14, ' ') + "= " + iic,
          "result Edit11 <Rm^2>" + std::string(5, ' ') + "= " + rm2};
}

void RunStatStages(support::TRecorder& window) {
  window.Run([] {
    reference::ShowR2();
    const TExactValues exact = ExactStatistics(ExprColumn(), CalcColumn());
    reference::ShowCCC(exact);
    reference::ShowIIC();
    reference::ShowRmSquared(exact);
  });
}

struct TStatsCase {
  const char* name;
  Pairs pairs;
  Log log;
};

class StatStagesTable : public ::testing::TestWithParam<TStatsCase> {};

TEST_P(StatStagesTable, ShowTheFourFields) {
  support::SetDataSet(GetParam().pairs);
  support::TRecorder window;
  RunStatStages(window);
  EXPECT_EQ(window.log, GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StatStagesTable,
    ::testing::Values(
        // r = 12/sqrt(6·24) = 1; CCC = 2·4/(3·(2−4)² + 2 + 8); residuals +1 +2 +3 only, so MeanMinus = 0 and
        // IIC = 0; k = 0.5 (and 2) predicts exactly, r0² = r² = 1: rm2 does not punish a scale factor.
        TStatsCase{"ScaleFactor", {{1, 2}, {2, 4}, {3, 6}}, Results("1.0000", "0.3636", "0.0000", "1.0000")},
        // r = 12/20 = 0.6; CCC = 2·3/(0 + 5 + 5); residuals ±1, Ratio 1; k = 14/15, r0² = 17/75,
        // rm2 = 0.36·(1 − sqrt(2/15)) = 0.228547 in both orientations.
        TStatsCase{
            "BalancedResiduals", {{1, 2}, {2, 1}, {3, 4}, {4, 3}}, Results("0.3600", "0.6000", "0.6000", "0.2285")},
        // r = 4/sqrt(20·32) = 0.316228; CCC = 2·2/(4·0.25 + 5 + 8) = 2/7; MeanPlus 2, MeanMinus 1,
        // IIC = r/2; r0² = −0.345455 and −0.233333, rm2 = (0.033258 + 0.042265)/2.
        TStatsCase{
            "UnbalancedResiduals", {{1, 3}, {2, 1}, {3, 5}, {4, 3}}, Results("0.1000", "0.2857", "0.1581", "0.0378")},
        // r = −9/sqrt(6·14) = −0.981981, R2 = 81/84; CCC = −6/(1/3 + 2 + 14/3) = −6/7; residuals +3, 0, −2:
        // the zero counts on the minus side, MeanMinus = 1, Ratio 1/3, IIC = r/3 keeps the sign of r.
        TStatsCase{"AntiCorrelated", {{1, 4}, {2, 2}, {3, 1}}, Results("0.9643", "-0.8571", "-0.3273", "-0.7893")},
        // r = −6/6 = −1; CCC = −4/4; residuals +2, 0, −2: Ratio 1/2; rm2 = 1 − sqrt(24/7) both ways.
        TStatsCase{
            "PerfectlyAntiCorrelated", {{1, 3}, {2, 2}, {3, 1}}, Results("1.0000", "-1.0000", "-0.5000", "-0.8516")},
        // Every residual is 0: both mean sizes are below epsilon, nothing is unbalanced and IIC = r.
        TStatsCase{
            "IdenticalColumns", {{0.5, 0.5}, {1.25, 1.25}, {4, 4}}, Results("1.0000", "1.0000", "1.0000", "1.0000")},
        // Residuals of 1.2e-21 on the plus side only: with both counters raised MeanPlus = 2.4e-21/3 falls
        // below epsilon, so IIC = r (1.2e-21 itself would give IIC = 0).
        TStatsCase{"TinyOneSidedResiduals",
                   {{1e-21, 2.2e-21}, {2e-21, 3.2e-21}},
                   Results("1.0000", "0.2577", "1.0000", "0.4020")},
        // Failures end the run in R2: no field changes.
        TStatsCase{"EmptyDataSet", {}, {kInvalid}},
        TStatsCase{"ConstantExprColumn", {{2, 1}, {2, 2}, {2, 4}}, {kInvalid}},
        // The raw-sum form fails on these two (see above); the centred r is 3/sqrt(2·14/3) from the
        // deviations −1, 0, 1 and −4/3, −1/3, 5/3, so R2 = 27/28. CCC = 6/(3·(1e9 − 1/3)² + 20/3) and IIC = 0
        // (every residual is negative); rm2 from the exact computation (derive_expected.py).
        TStatsCase{"NearlyConstantExprNegativeDA",
                   {{1e9 + 1, 1}, {1e9 + 2, 2}, {1e9 + 3, 4}},
                   Results("0.9643", "0.0000", "0.0000", "-278365308.0000")},
        TStatsCase{"NearlyConstantExprZeroDA",
                   {{1e8 + 1, 1}, {1e8 + 2, 2}, {1e8 + 3, 4}},
                   Results("0.9643", "0.0000", "0.0000", "-27836530.5000")}),
    [](const ::testing::TestParamInfo<TStatsCase>& info) { return info.param.name; });

// Data on which the window's rule loses the digits its CCC and rm2 texts
// show: a large common offset, and values so small that the squares of the
// deviations fall into the subnormal range or below it. The stages show the
// exact value there (stats/ExactCheck.h); where the rule fails, the failure
// stays. Expected texts by hand for the offset of 1e16 (deviations −4, 0, 4
// and −2, 0, 2: CCC = 2·16/(32 + 8) = 0.8; r0² = 3/4 + 2/Σcalc² and
// 32/Σexpr², so rm2 = 1/2 and 16/Σexpr² nearly, their mean 0.25; residuals
// +2, 0, −2: IIC = 1·1/2) and for the quarters (deviations 7/4, −1/2, 3/2,
// −4, 3/2, −1/4 and (13, 4, 10, −38, 19, −8)/12: CCC = 36.375/43; every
// residual is 0 or negative: IIC = 0); the rest, and what the rule gives,
// from tests/core/derive_checked_stats.py. Scaling both columns by a power of
// two changes no exact value, so the small sets show the texts of the
// unscaled one (IIC apart: its residuals fall below epsilon there, IIC = r).
const Pairs kSixPairs = {{1.13, 1.41}, {2.47, 2.12}, {3.02, 3.37}, {4.61, 4.29}, {5.38, 5.86}, {6.95, 6.48}};

Pairs Scaled(const Pairs& pairs, int power) {
  Pairs out;
  for (const auto& [a, b] : pairs) out.emplace_back(std::ldexp(a, power), std::ldexp(b, power));
  return out;
}

// The texts of R2, CCC and IIC, then the failure of the rm2 stage.
Log FailingInRmSquared(const char* r2, const char* ccc, const char* iic, const std::string& failure) {
  Log log = Results(r2, ccc, iic, "");
  log.back() = failure;
  return log;
}

INSTANTIATE_TEST_SUITE_P(
    CheckedAgainstExact, StatStagesTable,
    ::testing::Values(
        // The rule alone shows CCC 0.5000 and <Rm^2> 0.1922.
        TStatsCase{"OffsetOf1e16",
                   {{1e16, 1e16 + 2}, {1e16 + 4, 1e16 + 4}, {1e16 + 8, 1e16 + 6}},
                   Results("1.0000", "0.8000", "0.5000", "0.2500")},
        // The rule alone shows CCC 0.8620, which would pass a criterion of 0.85, and <Rm^2> 0.7009.
        TStatsCase{"OffsetOf1e15Quarters",
                   {{1e15 + 8.75, 1e15 + 7.25},
                    {1e15 + 6.5, 1e15 + 6.5},
                    {1e15 + 8.5, 1e15 + 7},
                    {1e15 + 3, 1e15 + 3},
                    {1e15 + 8.5, 1e15 + 7.75},
                    {1e15 + 6.75, 1e15 + 5.5}},
                   Results("0.9262", "0.8459", "0.0000", "0.7077")},
        TStatsCase{"SixPairs", kSixPairs, Results("0.9619", "0.9795", "0.9550", "0.9187")},
        // Near 3.6e-161: the rule alone shows CCC 0.9793 and <Rm^2> 0.9261.
        TStatsCase{"SixPairsTimes2ToMinus533", Scaled(kSixPairs, -533),
                   Results("0.9619", "0.9795", "0.9808", "0.9187")},
        // Near 2.8e-163 every square of a deviation rounds to 0: the rule alone shows CCC 0.0000, and rm2
        // divides 0 by 0 in its slope, a failure that stays.
        TStatsCase{"SixPairsTimes2ToMinus540", Scaled(kSixPairs, -540),
                   FailingInRmSquared("0.9619", "0.9795", "0.9808", kInvalid)}),
    [](const ::testing::TestParamInfo<TStatsCase>& info) { return info.param.name; });

TEST(Statistics, CheckAgainstTheExactValue) {
  // The tolerance is 1e-9, absolute up to a magnitude of 1 and relative above.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct TCase {
    double value;
    std::optional<double> exact;
    double kept;
  };
  const TCase cases[] = {
      {0.5, std::nullopt, 0.5},                  // no exact value: the rule's stands
      {0.5, kInf, 0.5},                          // nor beyond the double range
      {0.5, 0.5 + 0.9e-9, 0.5},                  // within the tolerance: the rule's bits
      {0.5, 0.5 + 1.1e-9, 0.5 + 1.1e-9},         // beyond it: the exact value
      {-0.3 - 1.1e-9, -0.3, -0.3},               // on either side
      {1e-12, 2e-12, 1e-12},                     // absolute below 1
      {1000 + 0.9e-6, 1000, 1000 + 0.9e-6},      // relative above 1
      {1000 + 1.1e-6, 1000, 1000},               //
      {-278365308.2, -278365308, -278365308.2},  // 7.2e-10 relative
      {-278365308.3, -278365308, -278365308},    // 1.08e-9 relative
      {0.0, 0.8, 0.8},                           // the rule's 0 for the squares below the subnormals
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(CheckedAgainstExact(c.value, c.exact), c.kept) << c.value << " against " << c.exact.value_or(-1);
  }
}

TEST(StatStages, KeepTheExactValuesWhereTheRuleLostDigits) {
  // The offset of 1e16: the exact CCC and orientations (derive_checked_stats.py), and their mean as the
  // window takes it: 0.5 + 2^-104·1.08 is 0.5 in extended precision, halved 0.25.
  const Pairs pairs = {{1e16, 1e16 + 2}, {1e16 + 4, 1e16 + 4}, {1e16 + 8, 1e16 + 6}};
  support::SetDataSet(pairs);
  support::TRecorder window;
  RunStatStages(window);
  ASSERT_EQ(window.log.size(), 4u);
  EXPECT_EQ(RunResults.ccc, 0.8);
  EXPECT_EQ(RunResults.rm2_expr_on_calc, 0.5);
  EXPECT_EQ(RunResults.rm2_calc_on_expr, 0x1.14ec28e706f73p-104);
  EXPECT_EQ(RunResults.rm2, 0.25);
  // The rule's own values lie beyond the tolerance: these are the checks that replaced them.
  EXPECT_GT(std::fabs(CCC(ExprColumn(), CalcColumn()) - 0.8), 1e-3);
  EXPECT_GT(std::fabs(RmSquared(ExprColumn(), CalcColumn()) - 0.5), 1e-9);
}

TEST(StatStages, OrdinaryDataKeepTheBitsOfTheRule) {
  // Activities with 4 decimals: the rule is far inside the tolerance, so the stages keep its bits, which
  // differ from the nearest doubles to the exact values now and then.
  std::mt19937 bits(29);
  int differing = 0;
  for (int set = 0; set < 40; ++set) {
    Pairs pairs;
    const std::size_t n = 3 + bits() % 60;
    for (std::size_t i = 0; i < n; ++i) {
      const long ten_thousandths = static_cast<long>(bits() % 100000);
      const long noise = static_cast<long>(bits() % 20001) - 10000;
      pairs.emplace_back(static_cast<double>(ten_thousandths) / 10000,
                         static_cast<double>(ten_thousandths + noise) / 10000);
    }
    support::SetDataSet(pairs);
    support::TRecorder window;
    RunStatStages(window);
    ASSERT_EQ(window.log.size(), 4u) << set;
    const double ccc = CCC(ExprColumn(), CalcColumn());
    const double expr_on_calc = RmSquared(ExprColumn(), CalcColumn());
    const double calc_on_expr = RmSquared(CalcColumn(), ExprColumn());
    EXPECT_EQ(RunResults.ccc, ccc) << set;
    EXPECT_EQ(RunResults.rm2_expr_on_calc, expr_on_calc) << set;
    EXPECT_EQ(RunResults.rm2_calc_on_expr, calc_on_expr) << set;
    const TExactValues exact = ExactStatistics(ExprColumn(), CalcColumn());
    differing += exact.ccc != ccc || exact.rm2_expr_on_calc != expr_on_calc || exact.rm2_calc_on_expr != calc_on_expr;
  }
  EXPECT_GT(differing, 0) << "no set tells the rule's bits from the exact ones";
}

// 24 noisy pairs of the kind a model of activities gives; the expected texts
// come from the exact computation of tests/cli/derive_expected.py.
TEST(StatStages, RealisticDataFile) {
  support::ResetDataSet();
  support::TRecorder window;
  window.file_name = VELMORA_FIXTURES "/stats_qsar24.txt";
  window.Run([] { LoadData(); });
  ASSERT_EQ(window.log, Log{"count n=24"});
  window.log.clear();
  RunStatStages(window);
  EXPECT_EQ(window.log, Results("0.9222", "0.9593", "0.9491", "0.8859"));
}

TEST(StatStages, KeepTheComputedValues) {
  support::SetDataSet({{1, 3}, {2, 1}, {3, 5}, {4, 3}});
  support::TRecorder window;
  RunStatStages(window);
  ASSERT_EQ(window.log.size(), 4u);
  EXPECT_NEAR(PearsonR, 0.31622776601683794, 1e-15);
  EXPECT_NEAR(RunResults.r2.value(), 0.1, 1e-15);
  EXPECT_NEAR(RunResults.ccc.value(), 0.2857142857142857, 1e-15);
  EXPECT_NEAR(RunResults.iic.value(), 0.15811388300841897, 1e-15);
  EXPECT_NEAR(RunResults.rm2_expr_on_calc.value(), 0.03325761875280854, 1e-14);
  EXPECT_NEAR(RunResults.rm2_calc_on_expr.value(), 0.042264973081037424, 1e-14);
  EXPECT_NEAR(RunResults.rm2.value(), 0.03776129591692298, 1e-14);
}

TEST(StatStages, FailingR2LeavesEverythingAsItWas) {
  support::SetDataSet({{1, 3}, {2, 1}, {3, 5}, {4, 3}});
  support::TRecorder window;
  RunStatStages(window);
  const double r = PearsonR;
  const TRunResults before = RunResults;
  ASSERT_NEAR(r, 0.31622776601683794, 1e-15);

  support::SetDataSet({});
  window.log.clear();
  RunStatStages(window);
  EXPECT_EQ(window.log, Log{kInvalid});
  EXPECT_EQ(PearsonR, r);
  EXPECT_EQ(RunResults.r2, before.r2);
  EXPECT_EQ(RunResults.ccc, before.ccc);
  EXPECT_EQ(RunResults.iic, before.iic);
  EXPECT_EQ(RunResults.rm2, before.rm2);
  EXPECT_EQ(RunResults.rm2_expr_on_calc, before.rm2_expr_on_calc);
  EXPECT_EQ(RunResults.rm2_calc_on_expr, before.rm2_calc_on_expr);
}

TEST(StatStages, IicUsesTheSignedCoefficient) {
  support::SetDataSet({{1, 3}, {2, 2}, {3, 1}});
  support::TRecorder window;
  RunStatStages(window);
  EXPECT_EQ(PearsonR, -1.0);
  EXPECT_EQ(RunResults.iic, -0.5);
}

// The pure functions, on the columns directly.

TEST(Statistics, R2CarriesTheStoredCoefficient) {
  const std::vector<double> expr{1, 2, 3, 4}, calc{2, 1, 4, 3};
  const TR2Result result = R2(expr, calc);
  EXPECT_EQ(result.r, 0.6);  // 12/20, rounded once to a double
  EXPECT_EQ(result.r2, static_cast<long double>(0.6) * 0.6);
}

TEST(Statistics, RmSquaredHasTwoOrientations) {
  // Expr on calc: k = 32/44, SE = 30 − 2k·32 + k²·44 = 74/11, SF = 5, r0² = −19/55, o1 = 0.1·(1 − sqrt(0.1 + 19/55)).
  // Calc on expr: k = 32/30, SE = 44 − 2k·32 + k²·30 = 148/15, SF = 8, r0² = −7/30, o2 = 0.1·(1 − sqrt(1/3)).
  const std::vector<double> expr{1, 2, 3, 4}, calc{3, 1, 5, 3};
  EXPECT_NEAR(RmSquared(expr, calc), 0.03325761875280854, 1e-14);
  EXPECT_NEAR(RmSquared(calc, expr), 0.042264973081037424, 1e-14);
}

TEST(Statistics, IicEpsilonIsAnExtendedConstant) {
  // One residual of 2e-21: both counters are raised, so MeanPlus is the double nearest 1e-21, which lies
  // below 1e-21 held in extended precision (by 9.2e-38): the threshold case, IIC = r. Against the double
  // 1e-21 the mean would count and give Ratio 0.
  const std::vector<double> expr{0.0}, calc{2e-21};
  EXPECT_EQ(IIC(expr, calc, 0.5), 0.5);
  // Just above the threshold the ratio applies: MeanMinus is 0.
  const std::vector<double> above{2.2e-21};
  EXPECT_EQ(IIC(expr, above, 0.5), 0.0);
}

TEST(Statistics, EmptyColumns) {
  const std::vector<double> none;
  EXPECT_EQ(IIC(none, none, 0.25), 0.25);  // no residuals: the threshold case
  for (auto statistic : {+[](std::span<const double> a, std::span<const double> b) { R2(a, b); },
                         +[](std::span<const double> a, std::span<const double> b) { CCC(a, b); },
                         +[](std::span<const double> a, std::span<const double> b) { RmSquared(a, b); }}) {
    EXPECT_THAT([&] { statistic(none, none); }, support::FailsWith(kInvalidOperation)) << "on empty columns";
  }
}

TEST(Statistics, RmSquaredOnAConstantColumnFails) {
  // S2 = S1 = 0: the correlation divides 0 by 0.
  const std::vector<double> constant{2, 2, 2}, varying{1, 2, 4};
  for (const auto& [p, q] : {std::pair{constant, varying}, std::pair{varying, constant}}) {
    EXPECT_THAT([&] { RmSquared(p, q); }, support::FailsWith(kInvalidOperation)) << "on a constant column";
  }
}

// Data far from the origin against their spread: the raw sums cancel to noise
// there, and R2 takes the centred r. Expected texts and r from derive_expected.py.

// Loads a fixture through the reader and runs the statistics stages on it.
support::TRecorder LoadAndRunStats(const char* name, std::int32_t count) {
  support::ResetDataSet();
  support::TRecorder window;
  window.file_name = std::string(VELMORA_FIXTURES) + "/" + name;
  window.Run([] { LoadData(); });
  EXPECT_EQ(window.log, Log{"count n=" + std::to_string(count)});
  window.log.clear();
  RunStatStages(window);
  return window;
}

TEST(StatStages, CommonOffsetLeavesRAsItWas) {
  // 40 noisy pairs near 5, every value a multiple of 1/128, and the same pairs plus 1e8 (exact). The
  // raw-sum r of the shifted pairs is -1.7558, which would show R2 = 3.0830 and IIC = -1.6123.
  constexpr double kR = 0.8296004540584945;
  const support::TRecorder plain = LoadAndRunStats("stats_offset_plain.txt", 40);
  EXPECT_EQ(plain.log, Results("0.6882", "0.8162", "0.7618", "0.5635"));
  EXPECT_NEAR(PearsonR, kR, 1e-12);
  const double plain_r = PearsonR;

  const support::TRecorder shifted = LoadAndRunStats("stats_offset_shifted.txt", 40);
  // A line through the origin depends on where the origin is: rm2 legitimately differs.
  EXPECT_EQ(shifted.log, Results("0.6882", "0.8162", "0.7618", "0.5607"));
  EXPECT_NEAR(PearsonR, plain_r, 1e-12);
  EXPECT_NEAR(PearsonR, kR, 1e-12);
  EXPECT_EQ(RunResults.r, PearsonR);
  EXPECT_EQ(RunResults.r2, static_cast<double>(static_cast<long double>(PearsonR) * PearsonR));
}

TEST(StatStages, TotalEnergies) {
  // 20 pairs near -1500.1234 with a spread of 0.01 (4 decimals): the raw-sum r is 0.94320937, off by
  // 6.9e-6, which would show R2 = 0.8896.
  const support::TRecorder window = LoadAndRunStats("stats_energies20.txt", 20);
  EXPECT_EQ(window.log, Results("0.8897", "0.9119", "0.4443", "0.8189"));
  EXPECT_NEAR(PearsonR, 0.9432162947807786, 1e-12);
}

// Reads a fixture's pairs into two columns without the reader's stage.
void FixtureColumns(const char* name, std::vector<double>& expr, std::vector<double>& calc) {
  support::ResetDataSet();
  support::TRecorder window;
  window.file_name = std::string(VELMORA_FIXTURES) + "/" + name;
  window.Run([] { LoadData(); });
  const std::span<const double> a = ExprColumn(), b = CalcColumn();
  expr.assign(a.begin(), a.end());
  calc.assign(b.begin(), b.end());
}

TEST(Statistics, OrdinaryDataKeepTheRawSumBits) {
  std::vector<double> expr, calc;
  for (const char* name : {"stats_qsar24.txt", "stats_offset_plain.txt"}) {
    FixtureColumns(name, expr, calc);
    ASSERT_FALSE(expr.empty()) << name;
    EXPECT_EQ(R2(expr, calc).r, RawR(expr, calc)) << name;
  }
  // Activities with at most 4 decimals, calc = expr plus noise, from 3 to 1000 pairs.
  std::mt19937 bits(7);
  for (int set = 0; set < 60; ++set) {
    const std::size_t n = 3 + bits() % 998;
    expr.clear();
    calc.clear();
    for (std::size_t i = 0; i < n; ++i) {
      const long ten_thousandths = static_cast<long>(bits() % 100000);  // 0 to 9.9999
      const long noise = static_cast<long>(bits() % 20001) - 10000;     // -1 to 1
      expr.push_back(static_cast<double>(ten_thousandths) / 10000);
      calc.push_back(static_cast<double>(ten_thousandths + noise) / 10000);
    }
    const TRawSums sums = RawSums(expr, calc);
    ASSERT_TRUE(RawRDefined(sums)) << set;
    EXPECT_EQ(R2(expr, calc).r, RawR(sums)) << set;
  }
}

TEST(Statistics, CentredRNeedsTwoVaryingColumns) {
  const std::vector<double> none, constant{2, 2, 2}, varying{1, 2, 4};
  EXPECT_FALSE(CentredR(none, none).has_value());
  EXPECT_FALSE(CentredR(constant, varying).has_value());
  EXPECT_FALSE(CentredR(varying, constant).has_value());
  // Deviations ∓1.5, ∓0.5 of 1, 2, 3, 4 and of 2, 1, 4, 3: Sxy = 3, Sxx = Syy = 5.
  const std::vector<double> expr{1, 2, 3, 4}, calc{2, 1, 4, 3};
  EXPECT_EQ(CentredR(expr, calc), 0.6);
  // The offset of the failing rows does not reach it: 3/sqrt(28/3).
  const std::vector<double> offset{1e9 + 1, 1e9 + 2, 1e9 + 3};
  EXPECT_NEAR(CentredR(offset, varying).value(), 0.9819805060619657, 1e-15);
}

TEST(Statistics, RawSumFormFailsOnTheNearlyConstantColumns) {
  const std::vector<double> calc{1, 2, 4};
  for (const auto& [expr, message] :
       {std::pair{std::vector<double>{1e9 + 1, 1e9 + 2, 1e9 + 3}, velmora::kInvalidOperation},
        std::pair{std::vector<double>{1e8 + 1, 1e8 + 2, 1e8 + 3}, velmora::kDivisionByZero}}) {
    EXPECT_FALSE(RawRDefined(RawSums(expr, calc)));
    EXPECT_THAT([&] { RawR(expr, calc); }, support::FailsWith(message)) << "the raw-sum form";
  }
}

struct TChoiceCase {
  const char* name;
  TRawSums sums;
  std::optional<double> centred;
  double chosen;
};

class ChosenRTable : public ::testing::TestWithParam<TChoiceCase> {};

TEST_P(ChosenRTable, KeepsTheRawSumRWhereItIsAccurate) {
  EXPECT_EQ(ChosenR(GetParam().sums, GetParam().centred), GetParam().chosen);
}

// numerator / sqrt(DA·DB): 3 / sqrt(25) = 0.6.
INSTANTIATE_TEST_SUITE_P(Rule, ChosenRTable,
                         ::testing::Values(TChoiceCase{"SameR", {3, 5, 5}, 0.6, 0.6},
                                           // Within 1e-9 of the centred r the raw r stays, bit for bit.
                                           TChoiceCase{"WithinTolerance", {3, 5, 5}, 0.6 + 0.9e-9, 0.6},
                                           TChoiceCase{"BeyondTolerance", {3, 5, 5}, 0.6 + 1.1e-9, 0.6 + 1.1e-9},
                                           TChoiceCase{"RawAboveOne", {6, 5, 5}, 0.6, 0.6},
                                           TChoiceCase{"NegativeProduct", {3, -5, 5}, 0.6, 0.6},
                                           TChoiceCase{"ZeroProduct", {3, 0, 5}, 0.6, 0.6},
                                           // 1e300·1e300 is finite in extended precision but not as a double.
                                           TChoiceCase{"QuotientBeyondDouble", {1e300L * 1e300L, 1, 1}, 0.6, 0.6},
                                           // Nothing to correlate: the raw form's outcome stands.
                                           TChoiceCase{"NoCentredR", {6, 5, 5}, std::nullopt, 1.2}),
                         [](const ::testing::TestParamInfo<TChoiceCase>& info) { return info.param.name; });

TEST(Statistics, NoCentredRKeepsTheRawFailure) {
  for (const auto& [sums, message] :
       {std::pair{TRawSums{0, 0, 5}, kInvalidOperation}, std::pair{TRawSums{3, 0, 5}, velmora::kDivisionByZero},
        std::pair{TRawSums{3, -5, 5}, kInvalidOperation}}) {
    EXPECT_THAT([&] { ChosenR(sums, std::nullopt); }, support::FailsWith(message)) << "without a centred r";
  }
}

}  // namespace
}  // namespace velmora
