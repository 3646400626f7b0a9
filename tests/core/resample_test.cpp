// The bootstrap's replicates and intervals. A replicate's values are checked
// against the exact report and statistics recomputed on the materialised
// resample; the analytic intervals against intervals_expected.py beside this
// file (exact moments with fractions, then the closed forms).

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <random>
#include <vector>

#include "exact/ExactStatistics.h"
#include "report/Report.h"
#include "resample/Intervals.h"
#include "resample/ReplicateValues.h"

namespace velmora {
namespace {

struct TColumns {
  std::vector<double> expr, calc;
};

// Noisy pairs about a line, away from 0 so that the sums about the centres
// matter; the values themselves need no particular distribution.
TColumns NoisyLine(std::size_t n, std::uint64_t seed, double offset = 6) {
  std::mt19937_64 engine(seed);
  std::uniform_real_distribution<double> spread(-2, 2), noise(-0.6, 0.6);
  TColumns c;
  for (std::size_t i = 0; i < n; ++i) {
    const double x = offset + spread(engine);
    c.expr.push_back(x);
    c.calc.push_back(0.9 * x + 0.5 + noise(engine));
  }
  return c;
}

TPointValues ExactOf(const TColumns& c, std::optional<std::span<const double>> train) {
  return ExactPointValues(c.expr, c.calc, train);
}

void ExpectReplicatesMatch(const TColumns& data, std::optional<std::span<const double>> train) {
  const TFixedTerms fixed = FixedTermsOf(data.expr, data.calc, train);
  for (const std::uint64_t b : {0u, 1u, 77u, 9999u}) {
    const std::vector<std::uint32_t> indices = ResampleIndices(3, b, static_cast<std::uint32_t>(data.expr.size()));
    TReplicateSums sums;
    AddPairs(data.expr, data.calc, fixed, indices, sums);
    TReplicateRow row;
    ValuesOfSums(sums, fixed, row);
    TColumns drawn;
    for (const std::uint32_t i : indices) {
      drawn.expr.push_back(data.expr[i]);
      drawn.calc.push_back(data.calc[i]);
    }
    const TPointValues exact = ExactOf(drawn, train);
    for (std::size_t v = 0; v < kValueCount; ++v) {
      SCOPED_TRACE(std::string(ValueName(static_cast<TValueId>(v))) + " of resample " + std::to_string(b));
      ASSERT_EQ(exact[v].has_value(), !std::isnan(row[v]));
      if (exact[v]) {
        EXPECT_LE(std::fabs(row[v] - *exact[v]), 1e-10 * std::fabs(*exact[v]));
      }
    }
  }
}

TEST(Replicates, EqualTheReportOfTheMaterialisedResample) {
  ExpectReplicatesMatch(NoisyLine(200, 5), std::nullopt);
  const std::vector<double> train = NoisyLine(30, 8).expr;
  ExpectReplicatesMatch(NoisyLine(57, 6, 40), std::span<const double>(train));
}

// The window's values within 1e-9 of the exact ones, relative above 1.
bool Near(double found, double exact) { return std::fabs(found - exact) <= 1e-9 * std::max(1.0, std::fabs(exact)); }

// The row of a replicate as the bootstrap takes it: the kernel's values, or
// the exact ones where the kernel's bound cannot vouch for its own.
struct TKernelRow {
  TReplicateRow values;
  bool sure = false;
};

TColumns Drawn(const TColumns& data, std::span<const std::uint32_t> indices) {
  TColumns drawn;
  for (const std::uint32_t i : indices) {
    drawn.expr.push_back(data.expr[i]);
    drawn.calc.push_back(data.calc[i]);
  }
  return drawn;
}

void ExpectRowIsExact(const TKernelRow& row, const TColumns& drawn, std::optional<std::span<const double>> train) {
  const TPointValues exact = ExactOf(drawn, train);
  for (std::size_t v = 0; v < kValueCount; ++v) {
    SCOPED_TRACE(ValueName(static_cast<TValueId>(v)));
    ASSERT_EQ(exact[v].has_value(), !std::isnan(row.values[v]));
    if (exact[v]) {
      EXPECT_PRED2(Near, row.values[v], *exact[v]);
    }
  }
  const TCriteria c = ExternalValidationReport(drawn.expr, drawn.calc, train).criteria;
  const auto code = [](const std::optional<bool>& b) -> std::int8_t { return b ? (*b ? 1 : 0) : -1; };
  const std::array<std::int8_t, kCriterionCount> expected{code(c.golbraikh_tropsha), code(c.r0_2_difference),
                                                          code(c.rm2), code(c.ccc), code(c.q2)};
  EXPECT_EQ(CriteriaOfValues(row.values, train.has_value()), expected);
}

// Noisy pairs about a line that share `offset`, times `magnitude`: expr and
// calc keep the offset in common, as energies and retention times do.
TColumns Offset(const TColumns& base, double offset, double magnitude) {
  TColumns c;
  for (std::size_t i = 0; i < base.expr.size(); ++i) {
    c.expr.push_back((offset + base.expr[i]) * magnitude);
    c.calc.push_back((offset + base.calc[i]) * magnitude);
  }
  return c;
}

struct TOffsetCase {
  double offset, magnitude;
  bool train;
};

const TOffsetCase kOffsetCases[] = {
    {1e9, 1, false},     {1e12, 1, false},    {1e15, 1, false},       {1e12, 1, true},
    {1e15, 1, true},     {0, 1e-300, false},  {0, 1e300, false},      {0, 1e-300, true},
    {1e9, 1e-290, true}, {1e6, 1e300, false}, {-1e12, 1e-150, false}, {3e4, 1, false},
};

// Every replicate value, and every criterion decided on them, is the exact
// report's of the materialised resample under large offsets and at the ends
// of the double range; the kernel vouches for its own values there.
TEST(Replicates, StayExactUnderOffsetsAndAtTheEndsOfTheRange) {
  const TColumns base = NoisyLine(150, 12, 0);
  const TColumns base_train = NoisyLine(40, 13, 0.5);
  for (const TOffsetCase& t : kOffsetCases) {
    SCOPED_TRACE("offset " + std::to_string(t.offset) + " magnitude " + std::to_string(t.magnitude) +
                 (t.train ? " with training set" : ""));
    const TColumns data = Offset(base, t.offset, t.magnitude);
    const std::vector<double> train_values = Offset(base_train, t.offset, t.magnitude).expr;
    const std::optional<std::span<const double>> train =
        t.train ? std::optional<std::span<const double>>(train_values) : std::nullopt;
    const TFixedTerms fixed = FixedTermsOf(data.expr, data.calc, train);
    for (const std::uint64_t b : {0u, 5u, 321u}) {
      SCOPED_TRACE("resample " + std::to_string(b));
      const std::vector<std::uint32_t> indices = ResampleIndices(4, b, static_cast<std::uint32_t>(data.expr.size()));
      TReplicateSums sums;
      AddPairs(data.expr, data.calc, fixed, indices, sums);
      TKernelRow row;
      row.sure = ValuesOfSums(sums, fixed, row.values);
      EXPECT_TRUE(row.sure);
      ExpectRowIsExact(row, Drawn(data, indices), train);
    }
    // The jackknife's sums: all pairs, then one taken out.
    for (const std::size_t out : {std::size_t{0}, std::size_t{77}}) {
      SCOPED_TRACE("without pair " + std::to_string(out));
      std::vector<std::uint32_t> all(data.expr.size()), rest;
      for (std::uint32_t i = 0; i < all.size(); ++i) {
        all[i] = i;
        if (i != out) rest.push_back(i);
      }
      TReplicateSums sums, extremes;
      AddPairs(data.expr, data.calc, fixed, all, sums);
      RemovePair(data.expr, data.calc, fixed, out, sums);
      AddPairs(data.expr, data.calc, fixed, rest, extremes);
      sums.min_x = extremes.min_x;
      sums.max_x = extremes.max_x;
      sums.min_y = extremes.min_y;
      sums.max_y = extremes.max_y;
      sums.max_a = extremes.max_a;
      TKernelRow row;
      row.sure = ValuesOfSums(sums, fixed, row.values);
      EXPECT_TRUE(row.sure);
      ExpectRowIsExact(row, Drawn(data, rest), train);
    }
  }
}

// Where the bound cannot vouch for the kernel (a resample whose pairs sit
// far from the data's centre and barely vary), the kernel says so.
TEST(Replicates, SayWhenTheirBoundCannotVouchForThem) {
  TColumns data{{1, 1 + 1e-9, 1 + 2e-9, 1e6}, {2, 2 + 1e-9, 2 + 3e-9, 1e6}};
  const TFixedTerms fixed = FixedTermsOf(data.expr, data.calc, std::nullopt);
  const std::uint32_t near_one[] = {0, 1, 2, 1};
  TReplicateSums sums;
  AddPairs(data.expr, data.calc, fixed, near_one, sums);
  TReplicateRow row;
  EXPECT_FALSE(ValuesOfSums(sums, fixed, row));
  TKernelRow exact;
  ExactRow(data.expr, data.calc, std::nullopt, near_one, exact.values);
  ExpectRowIsExact(exact, Drawn(data, near_one), std::nullopt);
}

TEST(Replicates, ACalcColumnOfOneValueLeavesItsValuesUndefined) {
  const TColumns data{{1, 2, 3, 4}, {5, 5, 5, 5}};
  const TFixedTerms fixed = FixedTermsOf(data.expr, data.calc, std::nullopt);
  const std::uint32_t all[] = {0, 1, 2, 3, 3};
  TReplicateSums sums;
  AddPairs(data.expr, data.calc, fixed, all, sums);
  TReplicateRow row;
  ValuesOfSums(sums, fixed, row);
  EXPECT_TRUE(std::isnan(row[static_cast<std::size_t>(TValueId::R2)]));
  EXPECT_TRUE(std::isnan(row[static_cast<std::size_t>(TValueId::Iic)]));
  // CCC stays defined: 2·Sxy/(...) with Sxy = 0; the errors too.
  EXPECT_EQ(row[static_cast<std::size_t>(TValueId::Ccc)], 0);
  // Errors 4, 3, 2, 1, 1: MAE 11/5, largest 4.
  EXPECT_DOUBLE_EQ(row[static_cast<std::size_t>(TValueId::Mae)], 2.2);
  EXPECT_EQ(row[static_cast<std::size_t>(TValueId::MaxAbsError)], 4);
}

TEST(ResampleIndices, DependOnTheSeedAndTheResampleAlone) {
  const auto a = ResampleIndices(1, 5, 1000), b = ResampleIndices(1, 5, 1000);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, ResampleIndices(2, 5, 1000));
  EXPECT_NE(a, ResampleIndices(1, 6, 1000));
  for (const std::uint32_t i : a) EXPECT_LT(i, 1000u);
  // A bound of one gives index 0 only.
  EXPECT_EQ(ResampleIndices(9, 0, 1), std::vector<std::uint32_t>{0});
}

TEST(Bootstrap, GivesTheSameBoundsForAnyNumberOfThreads) {
  const TColumns data = NoisyLine(300, 11);
  TBootstrapOptions options;
  options.resamples = 501;
  options.report = true;
  options.threads = 1;
  const TBootstrapIntervals one = BootstrapIntervals(data.expr, data.calc, std::nullopt, options);
  options.threads = 3;
  const TBootstrapIntervals three = BootstrapIntervals(data.expr, data.calc, std::nullopt, options);
  ASSERT_EQ(one.values.size(), kValueCount);
  for (std::size_t v = 0; v < kValueCount; ++v) {
    SCOPED_TRACE(one.values[v].name);
    // Without a training set the Q² against it have no value.
    if (v == static_cast<std::size_t>(TValueId::Q2F1) || v == static_cast<std::size_t>(TValueId::Q2F3)) {
      EXPECT_FALSE(one.values[v].value);
      continue;
    }
    // The largest error has its value alone.
    if (v == static_cast<std::size_t>(TValueId::MaxAbsError)) {
      EXPECT_FALSE(one.values[v].bounds || three.values[v].bounds);
      continue;
    }
    ASSERT_TRUE(one.values[v].bounds);
    EXPECT_EQ(one.values[v].bounds, three.values[v].bounds);
    // Each point value lies inside its interval on data this regular.
    EXPECT_LE(one.values[v].bounds->lower, *one.values[v].value);
    EXPECT_GE(one.values[v].bounds->upper, *one.values[v].value);
  }
  for (std::size_t c = 0; c < one.holds.size(); ++c) EXPECT_EQ(one.holds[c].share, three.holds[c].share);
}

// The p-quantile of sorted values, interpolated as R's type 7.
double Type7(const std::vector<double>& sorted, double p) {
  const double h = (static_cast<double>(sorted.size()) - 1) * p;
  const auto low = static_cast<std::size_t>(std::floor(h));
  const std::size_t high = std::min(low + 1, sorted.size() - 1);
  return sorted[low] + (h - static_cast<double>(low)) * (sorted[high] - sorted[low]);
}

// The percentile bounds of the through-origin values on data shifted by
// 1e12 are those of the exact reports of the materialised resamples.
TEST(Bootstrap, BoundsOfShiftedDataFollowFromTheExactResamples) {
  const TColumns data = Offset(NoisyLine(60, 31, 0), 1e12, 1);
  TBootstrapOptions options;
  options.resamples = 300;
  options.seed = 9;
  options.report = true;
  options.method = TIntervalMethod::Percentile;
  const TBootstrapIntervals result = BootstrapIntervals(data.expr, data.calc, std::nullopt, options);
  std::vector<TPointValues> exact;
  for (std::uint64_t b = 0; b < 300; ++b) {
    exact.push_back(ExactOf(Drawn(data, ResampleIndices(9, b, 60)), std::nullopt));
  }
  for (const TValueId id : {TValueId::R02, TValueId::R02Prime, TValueId::Rm2, TValueId::Rm2ExprOnCalc,
                            TValueId::R02Difference, TValueId::Rm2ScaledAverage, TValueId::K}) {
    const auto v = static_cast<std::size_t>(id);
    SCOPED_TRACE(ValueName(id));
    std::vector<double> replicates;
    for (const TPointValues& e : exact) replicates.push_back(*e[v]);
    std::sort(replicates.begin(), replicates.end());
    const TValueInterval& found = result.values[v];
    ASSERT_TRUE(found.bounds);
    EXPECT_PRED2(Near, found.bounds->lower, Type7(replicates, 0.025));
    EXPECT_PRED2(Near, found.bounds->upper, Type7(replicates, 0.975));
    EXPECT_LE(found.bounds->lower, *found.value);
    EXPECT_GE(found.bounds->upper, *found.value);
  }
}

// The percentile and BCa bounds of CCC and RMSE recomputed the long way: each
// resample materialised and its exact report taken, the jackknife from the
// exact reports of the data without each pair, then Efron's adjusted levels.
TEST(Bootstrap, BoundsFollowFromTheMaterialisedResamplesAndTheJackknife) {
  const TColumns data = NoisyLine(30, 21);
  TBootstrapOptions options;
  options.resamples = 300;
  options.seed = 42;
  options.report = true;
  const auto n = static_cast<std::uint32_t>(data.expr.size());
  for (const TValueId id : {TValueId::Ccc, TValueId::Rmse}) {
    const auto v = static_cast<std::size_t>(id);
    SCOPED_TRACE(ValueName(id));
    std::vector<double> replicates;
    for (std::uint64_t b = 0; b < 300; ++b) {
      TColumns drawn;
      for (const std::uint32_t i : ResampleIndices(42, b, n)) {
        drawn.expr.push_back(data.expr[i]);
        drawn.calc.push_back(data.calc[i]);
      }
      replicates.push_back(*ExactOf(drawn, std::nullopt)[v]);
    }
    std::sort(replicates.begin(), replicates.end());
    const double point = *ExactOf(data, std::nullopt)[v];
    std::vector<double> jackknife;
    for (std::size_t out = 0; out < n; ++out) {
      TColumns rest = data;
      rest.expr.erase(rest.expr.begin() + static_cast<std::ptrdiff_t>(out));
      rest.calc.erase(rest.calc.begin() + static_cast<std::ptrdiff_t>(out));
      jackknife.push_back(*ExactOf(rest, std::nullopt)[v]);
    }
    double mean = 0;
    for (const double t : jackknife) mean += t / n;
    double squares = 0, cubes = 0;
    for (const double t : jackknife) {
      squares += (mean - t) * (mean - t);
      cubes += (mean - t) * (mean - t) * (mean - t);
    }
    const double a = cubes / (6 * std::pow(squares, 1.5));
    const double below =
        static_cast<double>(std::lower_bound(replicates.begin(), replicates.end(), point) - replicates.begin());
    const boost::math::normal_distribution<double> normal;
    const double z0 = quantile(normal, below / 300);
    const auto level = [&](double p) {
      const double t = z0 + quantile(normal, p);
      return cdf(normal, z0 + t / (1 - a * t));
    };
    options.method = TIntervalMethod::Bca;
    const TValueInterval bca = BootstrapIntervals(data.expr, data.calc, std::nullopt, options).values[v];
    options.method = TIntervalMethod::Percentile;
    const TValueInterval percentile = BootstrapIntervals(data.expr, data.calc, std::nullopt, options).values[v];
    ASSERT_TRUE(bca.bounds && percentile.bounds);
    EXPECT_FALSE(bca.percentile_fallback);
    const double tolerance = 1e-9 * point;
    EXPECT_NEAR(percentile.bounds->lower, Type7(replicates, 0.025), tolerance);
    EXPECT_NEAR(percentile.bounds->upper, Type7(replicates, 0.975), tolerance);
    EXPECT_NEAR(bca.bounds->lower, Type7(replicates, level(0.025)), tolerance);
    EXPECT_NEAR(bca.bounds->upper, Type7(replicates, level(0.975)), tolerance);
  }
}

TEST(Bootstrap, FewerThanThreePairsLeaveEveryIntervalUndefined) {
  const std::vector<double> expr{1, 2}, calc{1.5, 2.5};
  const TBootstrapIntervals result = BootstrapIntervals(expr, calc, std::nullopt, {});
  ASSERT_TRUE(result.why);
  for (const TValueInterval& value : result.values) {
    EXPECT_FALSE(value.bounds);
    EXPECT_EQ(value.why, "fewer than 3 pairs");
  }
  // The agreement values stay: differences 0.5 and 0.5.
  const TAgreementIntervals agreement = AgreementIntervals(expr, calc, 0.95);
  EXPECT_EQ(agreement.why, "fewer than 3 pairs");
  EXPECT_EQ(agreement.bias, 0.5);
  EXPECT_EQ(agreement.sd, 0);
  EXPECT_FALSE(agreement.bias_ci);
  EXPECT_FALSE(agreement.r_fisher);
}

TEST(Bootstrap, ADegenerateJackknifeFallsBackToPercentile) {
  // Every error has the same size: the jackknife of MAE does not vary.
  TColumns data = NoisyLine(40, 3);
  for (std::size_t i = 0; i < data.expr.size(); ++i) data.calc[i] = data.expr[i] + (i % 2 ? 0.5 : -0.5);
  TBootstrapOptions options;
  options.resamples = 200;
  options.report = true;
  const TBootstrapIntervals result = BootstrapIntervals(data.expr, data.calc, std::nullopt, options);
  const TValueInterval& mae = result.values[static_cast<std::size_t>(TValueId::Mae)];
  EXPECT_TRUE(mae.percentile_fallback);
  ASSERT_TRUE(mae.bounds);
  EXPECT_DOUBLE_EQ(mae.bounds->lower, 0.5);
  EXPECT_DOUBLE_EQ(mae.bounds->upper, 0.5);
  EXPECT_FALSE(result.values[static_cast<std::size_t>(TValueId::Ccc)].percentile_fallback);
}

// The agreement values and analytic intervals of 11 pairs at two levels,
// from intervals_expected.py.
struct TExpectedInterval {
  double level;
  const char* name;
  std::vector<double> values;
};

const TExpectedInterval kExpectedIntervals[] = {
    {0.95, "r_fisher", {0.67154962792381945, 0.97571743562662605}},
    {0.95, "r2_fisher", {0.45097890276462033, 0.95202451418579914}},
    {0.95, "ccc_lin", {0.68656232713858545, 0.97294953358447922}},
    {0.95, "bias", {0.072727272727272876}},
    {0.95, "sd", {0.45626945786653117}},
    {0.95, "loa", {-0.82154443193674387, 0.96699897739128959}},
    {0.95, "bias_ci", {-0.23379871990338369, 0.37925326535792941}},
    {0.95, "loa_lower_ci", {-1.3623523983899344, -0.28073646548355335}},
    {0.95, "loa_upper_ci", {0.42619101093809908, 1.5078069438444801}},
    {0.95, "c_b", {0.99732619973974956}},
    {0.95, "location_shift", {0.072386322606896897}},
    {0.95, "scale_shift", {1.0111137390904563}},
    {0.9, "r_fisher", {0.72823948567370911, 0.96974838807450348}},
    {0.9, "r2_fisher", {0.53033274849430834, 0.94041193617309782}},
    {0.9, "ccc_lin", {0.73805649976385701, 0.96674839232555065}},
    {0.9, "bias", {0.072727272727272876}},
    {0.9, "sd", {0.45626945786653117}},
    {0.9, "loa", {-0.82154443193674387, 0.96699897739128959}},
    {0.9, "bias_ci", {-0.17661376105931698, 0.32206830651386276}},
    {0.9, "loa_lower_ci", {-1.2614601998564385, -0.38162866401704931}},
    {0.9, "loa_upper_ci", {0.52708320947159504, 1.406914745310984}},
    {0.9, "c_b", {0.99732619973974956}},
    {0.9, "location_shift", {0.072386322606896897}},
    {0.9, "scale_shift", {1.0111137390904563}},
};

std::vector<double> Found(const TAgreementIntervals& a, const std::string& name) {
  const auto bounds = [](const std::optional<TBounds>& b) {
    return b ? std::vector<double>{b->lower, b->upper} : std::vector<double>{};
  };
  const auto one = [](const std::optional<double>& v) { return v ? std::vector<double>{*v} : std::vector<double>{}; };
  if (name == "r_fisher") return bounds(a.r_fisher);
  if (name == "r2_fisher") return bounds(a.r2_fisher);
  if (name == "ccc_lin") return bounds(a.ccc_lin);
  if (name == "loa") return bounds(a.loa);
  if (name == "bias_ci") return bounds(a.bias_ci);
  if (name == "loa_lower_ci") return bounds(a.loa_lower_ci);
  if (name == "loa_upper_ci") return bounds(a.loa_upper_ci);
  if (name == "bias") return one(a.bias);
  if (name == "sd") return one(a.sd);
  if (name == "c_b") return one(a.c_b);
  if (name == "location_shift") return one(a.location_shift);
  return one(a.scale_shift);
}

TEST(AgreementIntervals, MatchTheIndependentDerivation) {
  const std::vector<double> expr{5.1, 6.3, 4.8, 7.2, 6.9, 5.5, 8.1, 6.0, 7.7, 5.9, 6.6};
  const std::vector<double> calc{5.4, 6.0, 5.3, 7.9, 6.5, 5.2, 7.6, 6.4, 8.3, 6.1, 6.2};
  for (const TExpectedInterval& expected : kExpectedIntervals) {
    SCOPED_TRACE(std::string(expected.name) + " at " + std::to_string(expected.level));
    const std::vector<double> found = Found(AgreementIntervals(expr, calc, expected.level), expected.name);
    ASSERT_EQ(found.size(), expected.values.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_NEAR(found[i], expected.values[i], 1e-12 * std::fabs(expected.values[i]));
    }
  }
}

TEST(AgreementIntervals, SquaredBoundsStartAtZeroWhenRsIntervalSpansIt) {
  EXPECT_EQ(SquaredInterval({-0.2, 0.5}), (TBounds{0, 0.25}));
  EXPECT_EQ(SquaredInterval({-0.5, -0.25}), (TBounds{0.0625, 0.25}));
  // A perfect correlation leaves nothing to widen; three pairs are too few.
  EXPECT_EQ(FisherInterval(1, 10, 0.95), (TBounds{1, 1}));
  EXPECT_FALSE(FisherInterval(0.5, 3, 0.95));
}

}  // namespace
}  // namespace velmora
