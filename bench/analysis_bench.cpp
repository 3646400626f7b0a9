// The speed of the pure analysis: one call on 1000 pairs, the pattern of a
// bootstrap (many calls on different 1000-pair index sets of one larger data
// set, each set gathered into two small columns first), and the exact sums of
// a large data set.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "analysis/Analysis.h"
#include "exact/PairSums.h"

namespace {

using namespace velmora;

constexpr std::size_t kPairs = 1000;
constexpr std::size_t kDataSetPairs = 100000;
constexpr std::size_t kSubColumns = 10000;
constexpr std::size_t kLargePairs = 1000000;

struct TColumns {
  std::vector<double> expr, calc;
};

// `pairs` noisy pairs with four decimals, as a data file holds them: expr in
// -3..9, calc near it.
TColumns Pairs(std::size_t pairs) {
  std::mt19937_64 engine(11);
  std::uniform_real_distribution<double> expr(-3.0, 9.0);
  std::normal_distribution<double> error(0.0, 0.7);
  TColumns columns;
  columns.expr.reserve(pairs);
  columns.calc.reserve(pairs);
  for (std::size_t i = 0; i < pairs; ++i) {
    const double x = expr(engine);
    columns.expr.push_back(std::round(x * 1e4) / 1e4);
    columns.calc.push_back(std::round((x + error(engine)) * 1e4) / 1e4);
  }
  return columns;
}

// A run that fails part way measures less than the whole analysis.
bool RunsThrough(const TColumns& columns) { return !Analyse(columns.expr, columns.calc).Failure().has_value(); }

void BM_Analyse1000Pairs(benchmark::State& state) {
  const TColumns columns = Pairs(kPairs);
  if (!RunsThrough(columns)) return state.SkipWithError("the analysis stops on the benchmark's pairs");
  for (auto _ : state) {
    TAgreement agreement = Analyse(columns.expr, columns.calc);
    benchmark::DoNotOptimize(agreement);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kPairs));
}
BENCHMARK(BM_Analyse1000Pairs)->Unit(benchmark::kMicrosecond);

// The same with the exact values and the window's texts.
void BM_Analyse1000PairsWithTexts(benchmark::State& state) {
  const TColumns columns = Pairs(kPairs);
  for (auto _ : state) {
    TAgreement agreement = Analyse(columns.expr, columns.calc, TNumbers::ExactWithTexts);
    benchmark::DoNotOptimize(agreement);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kPairs));
}
BENCHMARK(BM_Analyse1000PairsWithTexts)->Unit(benchmark::kMicrosecond);

// Each iteration: 10^4 index sets drawn with replacement, gathered into two
// columns and analysed. The index sets are drawn before the timing.
void BM_Analyse10000SubColumns(benchmark::State& state) {
  const TColumns data = Pairs(kDataSetPairs);
  std::mt19937_64 engine(23);
  std::uniform_int_distribution<std::uint32_t> pick(0, kDataSetPairs - 1);
  std::vector<std::uint32_t> indices(kSubColumns * kPairs);
  for (auto& index : indices) index = pick(engine);

  TColumns sample;
  sample.expr.resize(kPairs);
  sample.calc.resize(kPairs);
  std::size_t failures = 0;
  for (auto _ : state) {
    for (std::size_t set = 0; set < kSubColumns; ++set) {
      const std::uint32_t* index = indices.data() + set * kPairs;
      for (std::size_t i = 0; i < kPairs; ++i) {
        sample.expr[i] = data.expr[index[i]];
        sample.calc[i] = data.calc[index[i]];
      }
      const TAgreement agreement = Analyse(sample.expr, sample.calc);
      failures += agreement.Failure().has_value();
      benchmark::DoNotOptimize(agreement);
    }
  }
  if (failures != 0) state.SkipWithError("the analysis stops on some index sets");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSubColumns));
}
BENCHMARK(BM_Analyse10000SubColumns)->Unit(benchmark::kMillisecond);

// The exact sums behind every printed value, over 10^6 pairs, in as many
// pieces side by side as the argument says (0: as many as PairSumsOf takes).
void BM_PairSums1e6(benchmark::State& state) {
  const TColumns columns = Pairs(kLargePairs);
  const auto parts = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    TPairSums sums;
    const bool finite =
        parts == 0 ? PairSumsOf(columns.expr, columns.calc, sums) : PairSumsOf(columns.expr, columns.calc, sums, parts);
    if (!finite) return state.SkipWithError("the pairs are not finite");
    benchmark::DoNotOptimize(sums);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLargePairs));
}
BENCHMARK(BM_PairSums1e6)->Arg(1)->Arg(2)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole analysis of 10^6 pairs with each kind of numbers.
void BM_Analyse1e6(benchmark::State& state, TNumbers numbers) {
  const TColumns columns = Pairs(kLargePairs);
  for (auto _ : state) {
    TAgreement agreement = Analyse(columns.expr, columns.calc, numbers);
    benchmark::DoNotOptimize(agreement);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLargePairs));
}
BENCHMARK_CAPTURE(BM_Analyse1e6, Window, TNumbers::Window)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Analyse1e6, WindowAndExact, TNumbers::WindowAndExact)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Analyse1e6, ExactWithTexts, TNumbers::ExactWithTexts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
