// Hostile inputs to the reader: each must finish quickly with the outcome the
// reading rules give.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "LoadData.h"
#include "QuietWindow.h"
#include "WindowOps.h"
#include "WindowRecord.h"
#include "input/ByteSource.h"
#include "numeric/Failure.h"
#include "plot/Surface.h"

namespace {

using namespace velmora;

void ReadAll(benchmark::State& state, const std::string& bytes) {
  bench::TQuietWindow window;
  SetWindow(window);
  for (auto _ : state) {
    TMemorySource source(bytes);
    try {
      ReadDataSet(source);
    } catch (const EFailure&) {
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_HundredMegabytesOfSeparators(benchmark::State& state) { ReadAll(state, std::string(100u << 20, ' ')); }
BENCHMARK(BM_HundredMegabytesOfSeparators)->Unit(benchmark::kMillisecond);

void BM_OneEndlessToken(benchmark::State& state) { ReadAll(state, "1\n" + std::string(100u << 20, '7')); }
BENCHMARK(BM_OneEndlessToken)->Unit(benchmark::kMillisecond);

void BM_CountOf1000WithNoRecords(benchmark::State& state) { ReadAll(state, "1000\n"); }
BENCHMARK(BM_CountOf1000WithNoRecords)->Unit(benchmark::kMicrosecond);

void BM_ClosedStandardInput(benchmark::State& state) {
  bench::TQuietWindow window;
  SetWindow(window);
  for (auto _ : state) {
    TFdSource closed(-1, false);
    try {
      ReadDataSet(closed);
    } catch (const EFailure&) {
    }
  }
}
BENCHMARK(BM_ClosedStandardInput)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
