// The plot stages of a Start on a 1000-pair data set, drawn on the pixel
// buffer: ClearPlot's 63,001 segments, the frame and 1000 markers.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "PlotStages.h"
#include "QuietWindow.h"
#include "WindowOps.h"
#include "WindowRecord.h"
#include "input/Ranges.h"
#include "numeric/Failure.h"
#include "plot/Plot.h"
#include "plot/Surface.h"

namespace {

using namespace velmora;

void PlotOfAThousandPairs(benchmark::State& state) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> value(-3.0, 7.0);
  std::vector<double> expr(1000), calc(1000);
  for (std::size_t i = 0; i < expr.size(); ++i) {
    expr[i] = value(random);
    calc[i] = expr[i] + 0.3 * value(random);
  }
  ValueRanges = {*std::min_element(expr.begin(), expr.end()), *std::max_element(expr.begin(), expr.end()),
                 *std::min_element(calc.begin(), calc.end()), *std::max_element(calc.begin(), calc.end())};
  bench::TQuietWindow window;
  SetWindow(window);
  for (auto _ : state) {
    ClearPlot();
    DrawFrame();
    for (std::size_t i = 0; i < expr.size(); ++i) DrawPoint(expr[i], calc[i]);
    benchmark::DoNotOptimize(window.surface.TakeChanged());
  }
}
BENCHMARK(PlotOfAThousandPairs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
