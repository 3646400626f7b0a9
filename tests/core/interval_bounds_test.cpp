// The bootstrap's bounds within the range each value can take and on the
// right side of the point value, the share texts, and the comparison's ties
// and its largest error. The expected bounds are derived by hand in the
// comments: on 3 or 4 pairs a resample of two distinct pairs has r = ±1 and
// R² = 1 exactly, so those ends are known to the replicates' accuracy.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "resample/Intervals.h"
#include "resample/ReplicateValues.h"
#include "resample/SettledBounds.h"
#include "resample/ShareText.h"

namespace velmora {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct TSettleCase {
  TBounds bounds;
  double point, slack, lowest, highest;
  TBounds expected;
};

TEST(SettledBounds, SnapNearTheWrongSideClampAndOrder) {
  const TSettleCase cases[] = {
      // Past the point by less than the slack: the point.
      {{0.5 + 1e-16, 0.9}, 0.5, 1e-10, 0, 1, {0.5, 0.9}},
      {{0.1, 0.5 - 1e-12}, 0.5, 1e-10, 0, 1, {0.1, 0.5}},
      // Past it by more: a bound the replicates vouch for, kept.
      {{0.6, 0.9}, 0.5, 1e-10, 0, 1, {0.6, 0.9}},
      {{0.1, 0.4}, 0.5, 1e-10, 0, 1, {0.1, 0.4}},
      // Outside the range: its end.
      {{-1.0000000000000013, 1}, 0.9, 1e-10, -1, 1, {-1, 1}},
      {{0.7, 1.0000000000000007}, 0.99, 1e-10, 0, 1, {0.7, 1}},
      {{-0.5, 2}, 0.1, 1e-10, 0, kInf, {0, 2}},
      {{-3, 0.5}, -2, 1e-10, -kInf, 1, {-3, 0.5}},
      // Both beyond one end: lower and upper meet there.
      {{1.25, 1.5}, 0.25, 1e-10, -1, 1, {1, 1}},
  };
  for (const TSettleCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.bounds.lower) + ", " + std::to_string(c.bounds.upper));
    EXPECT_EQ(Settled(c.bounds, c.point, c.slack, {true, c.lowest, c.highest}), c.expected);
  }
}

TEST(SettledBounds, SlackIsRelativeForTheErrorsAndAboveOneForTheOthers) {
  EXPECT_EQ(ReplicateSlack(TValueId::R2, 0.5), kReplicateAccuracy);
  EXPECT_EQ(ReplicateSlack(TValueId::K, -4), 4 * kReplicateAccuracy);
  EXPECT_EQ(ReplicateSlack(TValueId::Rmse, 1e-300), kReplicateAccuracy * 1e-300);
  EXPECT_EQ(DifferenceRange(RangeOf(TValueId::R)).lowest, -2);
  EXPECT_EQ(DifferenceRange(RangeOf(TValueId::R)).highest, 2);
  EXPECT_EQ(DifferenceRange(RangeOf(TValueId::Q2F2)).lowest, -kInf);
}

struct TShareCase {
  double share;
  char separator;
  const char* text;
};

TEST(ShareText, NoShareShortOfAllOrAboveNoneReadsAsEither) {
  const TShareCase cases[] = {
      {1, '.', "100.0 %"},       {0.9999, '.', "> 99.9 %"}, {0.99949, '.', "99.9 %"}, {0.99951, '.', "> 99.9 %"},
      {0.612, '.', "61.2 %"},    {0.0001, '.', "< 0.1 %"},  {0.0006, '.', "0.1 %"},   {0, '.', "0.0 %"},
      {0.9999, ',', "> 99,9 %"}, {0.0001, ',', "< 0,1 %"},  {0.5, ',', "50,0 %"},
  };
  for (const TShareCase& c : cases) EXPECT_EQ(ShareText(c.share, c.separator), c.text) << c.share;
}

// Each bound of every value within its range.
void ExpectWithinRanges(const TBootstrapIntervals& result) {
  for (std::size_t v = 0; v < result.values.size(); ++v) {
    const TValueInterval& value = result.values[v];
    if (!value.bounds) continue;
    SCOPED_TRACE(value.name);
    const catalogue::TRange range = RangeOf(static_cast<TValueId>(v));
    EXPECT_GE(value.bounds->lower, range.lowest);
    EXPECT_LE(value.bounds->upper, range.highest);
    EXPECT_LE(value.bounds->lower, value.bounds->upper);
  }
}

TBootstrapIntervals Resampled(const std::vector<double>& expr, const std::vector<double>& calc,
                              TIntervalMethod method) {
  TBootstrapOptions options;
  options.method = method;
  options.report = true;
  return BootstrapIntervals(expr, calc, std::nullopt, options);
}

TEST(Bootstrap, BoundsStayWithinTheValuesRanges) {
  // r4.csv: 2 of the 6 pairs of distinct rows fall (r = −1 exactly), 4 rise
  // (r = 1); each pair of rows makes 14 of the 256 resamples, so 10.9 % of
  // them have r = −1 and 21.9 % r = 1: both 2.5 % quantiles are ±1.
  const std::vector<double> expr{5.2, 6.1, 4.8, 6.4}, calc{5.0, 6.3, 5.1, 6.0};
  const TBootstrapIntervals percentile = Resampled(expr, calc, TIntervalMethod::Percentile);
  ExpectWithinRanges(percentile);
  // Those replicates are within the replicates' accuracy of ±1, the upper
  // ones clamped to 1.
  const TBounds r = *percentile.values[static_cast<std::size_t>(TValueId::R)].bounds;
  EXPECT_NEAR(r.lower, -1, kReplicateAccuracy);
  EXPECT_EQ(r.upper, 1);
  EXPECT_EQ(percentile.values[static_cast<std::size_t>(TValueId::R2)].bounds->upper, 1);
  const TBootstrapIntervals bca = Resampled(expr, calc, TIntervalMethod::Bca);
  ExpectWithinRanges(bca);
  EXPECT_NEAR(bca.values[static_cast<std::size_t>(TValueId::R)].bounds->lower, -1, kReplicateAccuracy);
}

TEST(Bootstrap, ABoundAtThePointValueIsThePointValue) {
  // The test set of examples/study.csv (pred_RF): of the 27 resamples of 3
  // rows, 3 repeat one row (undefined), 18 hold two rows (R² = 1) and 6 all
  // three (R² the point value): 25 % of the defined ones lie at the point,
  // the rest at 1, so the percentile interval is [point, 1].
  const std::vector<double> expr{7.4, 8.3, 5.9}, calc{7.0, 8.0, 5.6};
  const TBootstrapIntervals result = Resampled(expr, calc, TIntervalMethod::Percentile);
  const TValueInterval& r2 = result.values[static_cast<std::size_t>(TValueId::R2)];
  ASSERT_TRUE(r2.value && r2.bounds);
  EXPECT_EQ(r2.bounds->lower, *r2.value);
  EXPECT_EQ(r2.bounds->upper, 1);
  const TBootstrapIntervals bca_result = Resampled(expr, calc, TIntervalMethod::Bca);
  const TValueInterval& bca = bca_result.values[static_cast<std::size_t>(TValueId::R2)];
  ASSERT_TRUE(bca.bounds);
  EXPECT_LE(bca.bounds->lower, *bca.value);
  EXPECT_LE(bca.bounds->upper, 1);
}

std::vector<double> Noisy(const std::vector<double>& expr, std::uint64_t seed) {
  std::mt19937_64 engine(seed);
  std::uniform_real_distribution<double> noise(-0.6, 0.6);
  std::vector<double> calc;
  for (const double x : expr) calc.push_back(0.9 * x + 0.5 + noise(engine));
  return calc;
}

TEST(Bootstrap, TheLargestErrorHasItsValueAndNoInterval) {
  std::vector<double> expr;
  for (int i = 0; i < 40; ++i) expr.push_back(4 + 0.1 * i);
  const TBootstrapIntervals result = Resampled(expr, Noisy(expr, 2), TIntervalMethod::Bca);
  const TValueInterval& max = result.values[static_cast<std::size_t>(TValueId::MaxAbsError)];
  EXPECT_TRUE(max.value);
  EXPECT_FALSE(max.bounds);
  EXPECT_EQ(max.why, kNoMaximumInterval);
  EXPECT_TRUE(result.values[static_cast<std::size_t>(TValueId::Mae)].bounds);
}

struct TModelsData {
  std::vector<double> expr, a, b;
};

TModelsData ThreeModels() {
  TModelsData data;
  for (int i = 0; i < 30; ++i) data.expr.push_back(3 + 0.2 * i);
  data.a = Noisy(data.expr, 4);
  data.b = Noisy(data.expr, 9);
  return data;
}

TComparison Compared(const TModelsData& data, std::vector<std::span<const double>> calcs) {
  TBootstrapOptions options;
  options.resamples = 400;
  options.report = true;
  return CompareModels(data.expr, calcs, std::nullopt, options);
}

TEST(CompareModels, ATieSplitsTheShareAmongTheTiedModels) {
  const TModelsData d = ThreeModels();
  const TComparison two = Compared(d, {d.a, d.b});
  ASSERT_TRUE(two.models[0].best_rmse && two.models[1].best_rmse);
  const double a = *two.models[0].best_rmse, b = *two.models[1].best_rmse;
  EXPECT_DOUBLE_EQ(a + b, 1);  // no ties between distinct noisy models
  // C, a copy of A, ties with A in every resample: each has half of A's.
  const TComparison forward = Compared(d, {d.a, d.b, d.a});
  EXPECT_EQ(forward.models[0].best_rmse, a / 2);
  EXPECT_EQ(forward.models[1].best_rmse, b);
  EXPECT_EQ(forward.models[2].best_rmse, a / 2);
  EXPECT_EQ(forward.models[0].best_ccc, forward.models[2].best_ccc);
  EXPECT_EQ(forward.models[0].best_ccc, *two.models[0].best_ccc / 2);
  // Against itself a model is better in none and worse in none: half each.
  const TComparison self = Compared(d, {d.a, d.a});
  for (const TValueDifference& difference : self.models[1].differences) {
    SCOPED_TRACE(difference.name);
    if (difference.name == "max_abs_error" || !difference.difference) continue;
    EXPECT_EQ(difference.better, 0.5);
    EXPECT_EQ(difference.bounds, (TBounds{0, 0}));
  }
}

TEST(CompareModels, TheLargestErrorKeepsItsDifferenceAlone) {
  const TModelsData d = ThreeModels();
  const TComparison comparison = Compared(d, {d.a, d.b});
  const TValueDifference& max = comparison.models[1].differences[static_cast<std::size_t>(TValueId::MaxAbsError)];
  EXPECT_TRUE(max.difference);
  EXPECT_FALSE(max.bounds);
  EXPECT_FALSE(max.better);
  EXPECT_EQ(max.why, kNoMaximumInterval);
  // Every bound of a difference lies within the difference's range.
  for (std::size_t v = 0; v < comparison.models[1].differences.size(); ++v) {
    const TValueDifference& difference = comparison.models[1].differences[v];
    if (!difference.bounds) continue;
    const catalogue::TRange range = DifferenceRange(RangeOf(static_cast<TValueId>(v)));
    EXPECT_GE(difference.bounds->lower, range.lowest) << difference.name;
    EXPECT_LE(difference.bounds->upper, range.highest) << difference.name;
  }
}

}  // namespace
}  // namespace velmora
