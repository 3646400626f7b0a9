// The fused statistics against the four literal stages run one after
// another: on data sets made to fail in each stage (overflow near the double
// range, constant columns, no pairs, underflowing products), on data whose
// raw sums cancel (large common offsets, where R2 takes the centred r) and on
// many generated data sets of every scale, the same texts, failure, stored
// results and PearsonR.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "DataSetState.h"
#include "Differential.h"
#include "Recorder.h"
#include "ReferenceStart.h"
#include "Start.h"
#include "WindowRecord.h"
#include "stats/Correlation.h"

namespace velmora {
namespace {

using Pairs = std::vector<std::pair<double, double>>;

struct TStatsRun {
  std::vector<std::string> log;
  std::vector<std::optional<double>> results;
  double pearson_r;
};

TStatsRun RunOn(const Pairs& pairs, void (*stages)()) {
  support::SetDataSet(pairs);
  PearsonR = 0.125;
  ClearRunResults();
  // One recorder for every run: the statistics never draw, and making a
  // window's surface anew each time is most of a small run's cost.
  static support::TRecorder window;
  window.log.clear();
  window.Run(stages);
  const TRunResults& r = RunResults;
  return {window.log, {r.r, r.r2, r.ccc, r.iic, r.rm2, r.rm2_expr_on_calc, r.rm2_calc_on_expr}, PearsonR};
}

// "" when the fused stages show and store what the literal ones do.
std::string Difference(const Pairs& pairs) {
  const TStatsRun literal = RunOn(pairs, reference::ShowStatistics);
  const TStatsRun fast = RunOn(pairs, ShowStatistics);
  std::string literal_log;
  for (const std::string& line : literal.log) literal_log += line + " | ";
  if (literal.log != fast.log) {
    std::string fast_log;
    for (const std::string& line : fast.log) fast_log += line + " | ";
    return "texts: literal " + literal_log + " fast " + fast_log;
  }
  for (std::size_t i = 0; i < literal.results.size(); ++i) {
    const auto& a = literal.results[i];
    const auto& b = fast.results[i];
    if (a.has_value() != b.has_value() || (a && !support::SameBits(*a, *b))) {
      return "stored result " + std::to_string(i) + " after " + literal_log;
    }
  }
  if (!support::SameBits(literal.pearson_r, fast.pearson_r)) return "PearsonR after " + literal_log;
  return "";
}

constexpr double kMax = 1.7976931348623157e308;

TEST(FastStatistics, FailingDataSetsFailInTheSameStage) {
  const std::vector<Pairs> sets = {
      {},                                                      // no pairs: R2 fails
      {{1, 2}},                                                // one pair: constant columns
      {{2.5, 1}, {2.5, 2}, {2.5, 3}},                          // constant expr
      {{1, 7}, {2, 7}, {3, 7}},                                // constant calc
      {{0, 0}, {0, 0}},                                        // all zero: the slopes divide 0 by 0
      {{1e308, 1}, {1e308, 2}},                                // SA overflows in R2
      {{1e155, 1}, {2e155, 2}},                                // SAA overflows in R2
      {{1, kMax}, {2, -kMax}, {3, 1}},                         // a residual overflows in IIC
      {{-kMax, kMax}, {1, 2}, {3, 5}},                         // the same, first pair
      {{kMax, 1}, {-kMax, 2}, {1e308, 3}},                     // CCC's deviations overflow
      {{8e307, 1}, {-8e307, 2}, {1, 3}},                       // Sxx overflows, not SAA? (literal decides)
      {{1.2e154, 1e-300}, {-1.2e154, 2e-300}, {1, 3e-300}},    // products at both ends of the range
      {{1e-300, 1e-300}, {2e-300, 3e-300}, {3e-300, 2e-300}},  // products underflow to zero
      {{1e-170, 1}, {2e-170, 2}, {3e-170, 4}},                 // SAA underflows: a slope divides by zero
      {{5e-324, 1}, {1e-323, 2}, {0, 3}},                      // subnormal expr values
      {{1e200, 1e200}, {1e200, -1e200}, {-1e200, 1e200}},      // S2, S3 overflow in rm2
      {{1e153, 1e-153}, {-1e153, 2e-153}, {1, 0}},             // a prediction overflows in rm2
  };
  for (const Pairs& pairs : sets) {
    EXPECT_EQ(Difference(pairs), "") << "data set of " << pairs.size() << " pairs, first "
                                     << (pairs.empty() ? 0.0 : pairs[0].first);
  }
}

TEST(FastStatistics, OffsetDataTakeTheCentredRAsTheStagesDo) {
  const std::vector<Pairs> sets = {
      {{1e15 + 1, 1}, {1e15 + 2, 2}, {1e15 + 3, 4}},
      {{1e15 + 1, 1e15 + 3}, {1e15 + 2, 1e15 + 1}, {1e15 + 3, 1e15 + 5}, {1e15 + 4, 1e15 + 3}},
      {{1e17 + 16, 3}, {1e17 + 32, 1}, {1e17 + 48, 7}},
      {{1, 3}, {2, 1}, {3, 5}, {4, 3}},
      {{1, 2}, {2, 4}, {3, 6}},
  };
  for (const Pairs& pairs : sets) EXPECT_EQ(Difference(pairs), "");
}

// Where the rule loses digits and the stages keep the exact CCC and rm2
// values instead (a large offset, tiny magnitudes, a failing rm2 after a
// checked CCC), and where they keep the rule's bits.
TEST(FastStatistics, ExactChecksAsTheStagesMakeThem) {
  const Pairs six = {{1.13, 1.41}, {2.47, 2.12}, {3.02, 3.37}, {4.61, 4.29}, {5.38, 5.86}, {6.95, 6.48}};
  std::vector<Pairs> sets = {
      {{1e16, 1e16 + 2}, {1e16 + 4, 1e16 + 4}, {1e16 + 8, 1e16 + 6}},
      {{1e15 + 8.75, 1e15 + 7.25},
       {1e15 + 6.5, 1e15 + 6.5},
       {1e15 + 8.5, 1e15 + 7},
       {1e15 + 3, 1e15 + 3},
       {1e15 + 8.5, 1e15 + 7.75},
       {1e15 + 6.75, 1e15 + 5.5}},
      six,
  };
  for (const int power : {-530, -533, -536, -537, -538, -540, -1000}) {
    Pairs scaled;
    for (const auto& [a, b] : six) scaled.emplace_back(std::ldexp(a, power), std::ldexp(b, power));
    sets.push_back(scaled);
  }
  for (const Pairs& pairs : sets) EXPECT_EQ(Difference(pairs), "") << pairs[0].first;
}

// Sets where the rule's error lies near the tolerance of the check: common
// offsets of 10^3 to 10^10 times the spread, and magnitudes from 2^-525 to
// 2^-545, where the squares of the deviations reach the subnormals. The fast
// statistics decide the check without the exact values wherever they can
// show it passes; the literal stages always compute them.
TEST(FastStatistics, ExactChecksNearTheTolerance) {
  std::mt19937_64 engine(41);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int round = 0; round < 3000; ++round) {
    const std::size_t n = 3 + engine() % 40;
    const bool tiny = round % 3 == 0;
    const double offset = tiny ? 0.0 : std::pow(10.0, 3 + static_cast<double>(engine() % 71) / 10);
    const int power = tiny ? -525 - static_cast<int>(engine() % 21) : 0;
    Pairs pairs;
    for (std::size_t i = 0; i < n; ++i) {
      const double a = unit(engine) * 4;
      const double b = a * (0.8 + 0.4 * (unit(engine) + 1) / 2) + unit(engine);
      pairs.emplace_back(std::ldexp(offset + a, power), std::ldexp(offset + b, power));
    }
    ASSERT_EQ(Difference(pairs), "") << "round " << round;
  }
}

// The generated sets are checked in four shards (every fourth round each),
// so that a parallel test run spreads them; together they check every round.
class FastStatisticsShard : public ::testing::TestWithParam<int> {};

TEST_P(FastStatisticsShard, GeneratedDataSetsOfEveryScaleGiveTheSameBits) {
  constexpr int kShards = 4;
  const int shard = GetParam();
  std::mt19937_64 engine(16);
  const double scales[] = {1e-320, 1e-300, 1e-160, 1e-10, 1, 3, 1e15, 1e17, 1e150, 1e153, 1e154, 1e200, 1e300, kMax};
  std::uniform_real_distribution<double> unit(-2.0, 2.0);
  for (int round = 0; round < 20000; ++round) {
    const std::size_t n = 1 + engine() % 12;
    const double scale_a = scales[engine() % std::size(scales)];
    const double scale_b = engine() % 3 == 0 ? scale_a : scales[engine() % std::size(scales)];
    const double offset = engine() % 4 == 0 ? scale_a * 1e6 : 0.0;
    Pairs pairs;
    for (std::size_t i = 0; i < n; ++i) {
      double a = offset + std::round(unit(engine) * 8) / 8 * scale_a;
      double b = std::round(unit(engine) * 8) / 8 * scale_b;
      if (engine() % 5 == 0 && !pairs.empty()) a = pairs[0].first;  // repeated values, now and then a constant column
      if (engine() % 5 == 0 && !pairs.empty()) b = pairs[0].second;
      if (!std::isfinite(a) || !std::isfinite(b)) continue;
      pairs.emplace_back(a, b);
    }
    if (round % kShards != shard) continue;
    ASSERT_EQ(Difference(pairs), "") << "round " << round;
  }
  support::ResetDataSet();
}

INSTANTIATE_TEST_SUITE_P(FastStatistics, FastStatisticsShard, ::testing::Range(0, 4));

// Sets large enough for the sums to run on two threads, on either side of
// that size, with the trouble (an overflow, a constant column) at the end.
TEST(FastStatistics, LargeDataSetsGiveTheSameBitsOnTwoThreads) {
  std::mt19937_64 engine(65536);
  std::uniform_real_distribution<double> unit(-3.0, 9.0);
  for (const std::size_t n : {65535u, 65536u, 150001u}) {
    for (const int variant : {0, 1, 2, 3}) {
      Pairs pairs;
      for (std::size_t i = 0; i < n; ++i) {
        const double x = unit(engine);
        pairs.emplace_back(variant == 1 ? 1e15 + x : x, x + unit(engine) / 4);
      }
      if (variant == 2) pairs.back() = {1e308, 1e308};  // CCC's deviations overflow
      if (variant == 3) {
        for (auto& pair : pairs) pair.second = 4.0;  // constant calc
      }
      EXPECT_EQ(Difference(pairs), "") << n << " pairs, variant " << variant;
    }
  }
  support::ResetDataSet();
}

}  // namespace
}  // namespace velmora
