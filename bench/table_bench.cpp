// Reading 1,000,000 pairs as a table beside reading the same numbers in the
// pairs format, from memory: the table reader's value in fresh columns, and
// LoadData's reading of the pairs into the data set. The CSV rows carry an
// index and a name column too, as pandas writes them.

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

#include "LoadData.h"
#include "QuietWindow.h"
#include "RunPolicy.h"
#include "WindowRecord.h"
#include "input/TableReader.h"

namespace {

using namespace velmora;

constexpr std::int32_t kPairs = 1000000;

void AppendFixed(std::string& text, double value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 3);
  text.append(buffer.data(), result.ptr);
}

struct TInputs {
  std::string pairs;
  std::string csv;
  std::string two_columns;  // a CSV of the two columns only
};

// The same numbers three ways: expr in 2..10, calc near it, 3 decimals.
const TInputs& Inputs() {
  static const TInputs inputs = [] {
    TInputs made;
    std::mt19937_64 engine(42);
    std::uniform_real_distribution<double> expr(2.0, 10.0);
    std::normal_distribution<double> error(0.0, 0.5);
    made.pairs = std::to_string(kPairs) + "\n";
    made.csv = ",compound,pIC50,pred\n";
    made.two_columns = "pIC50,pred\n";
    for (std::int32_t i = 0; i < kPairs; ++i) {
      const double x = expr(engine);
      std::string values;
      AppendFixed(values, x);
      values += ' ';
      AppendFixed(values, x + error(engine));
      made.pairs += values + "\n";
      values[values.find(' ')] = ',';
      made.csv += std::to_string(i) + ",cpd-" + std::to_string(i) + "," + values + "\n";
      made.two_columns += values + "\n";
    }
    return made;
  }();
  return inputs;
}

// The inputs are made here, before any timed run.
void Prepare() {
  SetCapacity(10000000);
  EnsureRoom(kPairs);
  Inputs();
}

void BM_ReadPairsFormat(benchmark::State& state) {
  Prepare();
  bench::TQuietWindow window;
  SetWindow(window);
  for (auto _ : state) {
    TMemorySource source(Inputs().pairs);
    RunHandler(window, [&] { ReadDataSet(source); });
    benchmark::DoNotOptimize(ExprCalcData.Calc[kPairs - 1]);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Inputs().pairs.size()));
}

void ReadTableBench(benchmark::State& state, const std::string& bytes, const TReadOptions& options) {
  Prepare();
  std::size_t kept = 0;
  for (auto _ : state) {
    TMemorySource source(bytes);
    const TTableRead read = ReadTable(source, TInputFormat::Csv, options, 10000000);
    kept = read.error ? 0 : read.columns.calc.size();
    benchmark::DoNotOptimize(kept);
  }
  if (kept != kPairs) state.SkipWithError("the table was not read whole");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_ReadTableTwoColumns(benchmark::State& state) { ReadTableBench(state, Inputs().two_columns, {}); }

void BM_ReadTablePandas(benchmark::State& state) {
  TReadOptions options;
  options.choice.expr = ColumnRefFromText("pIC50");
  options.choice.calc = ColumnRefFromText("pred");
  ReadTableBench(state, Inputs().csv, options);
}

BENCHMARK(BM_ReadPairsFormat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTableTwoColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTablePandas)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
