// A study from memory: 10^6 rows with five prediction columns and a set
// column, against the same rows with one prediction column and no sets.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "study/Study.h"

namespace {

using namespace velmora;

constexpr std::size_t kRows = 1000000;

// Observed values in 3.5..9.5 with 3 decimals, predictions near them with 6,
// one row in four a test row (as make_table.py writes them).
TStudyColumns Table(std::size_t models, bool sets) {
  std::mt19937_64 engine(23);
  std::uniform_real_distribution<double> observed(3.5, 9.5);
  std::normal_distribution<double> noise(0.0, 0.4);
  TStudyColumns columns;
  columns.models.resize(models);
  for (std::size_t m = 0; m < models; ++m) columns.model_names.push_back("pred_" + std::to_string(m + 1));
  for (std::size_t row = 0; row < kRows; ++row) {
    const double y = std::round(observed(engine) * 1e3) / 1e3;
    columns.expr.push_back(y);
    for (std::size_t m = 0; m < models; ++m) columns.models[m].push_back(std::round((y + noise(engine)) * 1e6) / 1e6);
    if (sets) AddLabel(columns, row % 4 == 0 ? "Test" : "Training");
  }
  if (sets) columns.set_column = "Set";
  return columns;
}

void Run(benchmark::State& state, const TStudyColumns& columns) {
  for (auto _ : state) {
    TStudy study = RunStudy(columns, {});
    benchmark::DoNotOptimize(study);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRows));
}

void BM_Study1000000RowsOneModel(benchmark::State& state) { Run(state, Table(1, false)); }
void BM_Study1000000RowsFiveModelsTwoSets(benchmark::State& state) { Run(state, Table(5, true)); }

BENCHMARK(BM_Study1000000RowsOneModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Study1000000RowsFiveModelsTwoSets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
