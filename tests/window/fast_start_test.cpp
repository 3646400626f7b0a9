// The fast plot stages and the whole fast Start against their literal forms
// in the test support: the same pixels, changed area and pen position, and
// for every fixture file the same texts, stored values, failure and pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Differential.h"
#include "Picture.h"
#include "PlotStages.h"
#include "Recorder.h"
#include "ReferenceStart.h"
#include "Start.h"
#include "WindowRecord.h"
#include "input/Ranges.h"
#include "plot/Plot.h"

namespace velmora {
namespace {

// A stage on a grey surface, followed by one line from wherever it left the
// pen, so that the pen position shows in the pixels too.
TSurface DrawnBy(const std::function<void()>& stage) {
  support::TRecorder window;
  window.canvas.surface = TSurface(support::kGrey);
  SetWindow(window);
  stage();
  window.canvas.SetPenColor(TColor::White);
  window.canvas.LineTo(400, 330);
  return window.canvas.surface;
}

void ExpectSameSurface(TSurface literal, TSurface fast) {
  const std::size_t size = static_cast<std::size_t>(literal.Width()) * literal.Height();
  EXPECT_TRUE(std::equal(literal.Data(), literal.Data() + size, fast.Data()));
  const TRect a = literal.TakeChanged(), b = fast.TakeChanged();
  EXPECT_EQ((std::array{a.left, a.top, a.right, a.bottom}), (std::array{b.left, b.top, b.right, b.bottom}));
}

TEST(FastPlot, ClearPlotPaintsWhatItsPenPathPaints) {
  ExpectSameSurface(DrawnBy(reference::ClearPlot), DrawnBy(ClearPlot));
}

// Markers inside the square and across each edge of the surface, where
// only the part on the surface is painted.
TEST(FastPlot, MarkersPaintWhatTheirPenPathsPaint) {
  ValueRanges = {0, 10, 0, 5};  // u = trunc(25 x), v = trunc(50 y)
  // Screen x = u + 50 leaves the surface below 0 and above 591; screen
  // y = 300 - v above 338 and below 0.
  const std::vector<int> us = {-53, -52, -51, -50, -49, -48, -47, 0, 125, 250, 538, 539, 540, 541, 542, 543, 544};
  const std::vector<int> vs = {-41, -40, -39, -38, -37, -36, -35, 0, 125, 250, 297, 298, 299, 300, 301, 302, 303};
  for (const int u : us) {
    for (const int v : vs) {
      // Half a unit past the wanted one, toward zero's other side for
      // negative units, so that truncation lands on it.
      const double x = (u + (u < 0 ? -0.5 : 0.5)) / 25.0;
      const double y = (v + (v < 0 ? -0.5 : 0.5)) / 50.0;
      SCOPED_TRACE("units " + std::to_string(u) + ", " + std::to_string(v));
      ExpectSameSurface(DrawnBy([&] { reference::DrawPoint(x, y); }), DrawnBy([&] { DrawPoint(x, y); }));
      if (HasFailure()) return;
    }
  }
}

// The pen calls and failure of drawing every pair, kept on a recorder.
std::vector<std::string> MarkerCalls(const std::function<void()>& draw) {
  support::TRecorder window;
  window.canvas.keep_calls = true;
  window.Run(draw);
  std::vector<std::string> calls = window.canvas.calls;
  calls.insert(calls.end(), window.log.begin(), window.log.end());
  return calls;
}

// Values on the unit boundaries of their range and one step to either side
// (where the reciprocal's product could fall on the wrong side of a whole
// unit), over ranges of many magnitudes, and ranges of one value: the same
// markers, in the same order, and the same failure as pair-by-pair drawing.
TEST(FastPlot, DrawPointsPlacesEveryMarkerAsDrawPointDoes) {
  std::mt19937_64 engine(77);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (const double magnitude : {1e-310, 1e-300, 1e-5, 1.0, 3.0, 1e15, 1e300}) {
    const double low = -magnitude * unit(engine), high = magnitude * (1 + unit(engine));
    std::vector<double> expr, calc;
    for (int k = 0; k <= 250; ++k) {
      const double on = static_cast<double>(low + (static_cast<long double>(high) - low) * k / 250);
      for (const double x : {std::nextafter(on, -HUGE_VAL), on, std::nextafter(on, HUGE_VAL)}) {
        if (x < low || x > high) continue;
        expr.push_back(x);
        calc.push_back(low + high - x);
      }
    }
    expr.push_back(low), calc.push_back(high);
    expr.push_back(high), calc.push_back(low);
    for (const bool constant_calc : {false, true}) {
      if (constant_calc) calc.assign(calc.size(), 2.5);
      ValueRanges = {*std::min_element(expr.begin(), expr.end()), *std::max_element(expr.begin(), expr.end()),
                     *std::min_element(calc.begin(), calc.end()), *std::max_element(calc.begin(), calc.end())};
      SCOPED_TRACE("magnitude " + std::to_string(magnitude) + (constant_calc ? ", constant calc" : ""));
      const auto literal = MarkerCalls([&] {
        for (std::size_t i = 0; i < expr.size(); ++i) reference::DrawPoint(expr[i], calc[i]);
      });
      EXPECT_EQ(MarkerCalls([&] { DrawPoints(expr, calc); }), literal);
      EXPECT_EQ(literal.back().starts_with("error "), constant_calc);
    }
  }
}

std::vector<std::string> FixtureFiles() {
  std::vector<std::string> files;
  for (const char* folder :
       {VELMORA_FIXTURES, VELMORA_FIXTURES "/../cli/fixtures", VELMORA_FIXTURES "/../../fuzz/seeds"}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().string());
  }
  return files;
}

TEST(FastStart, EveryFixtureRunsAsTheLiteralStages) {
  for (const std::string& file : FixtureFiles()) {
    for (const std::int32_t capacity : {MaxPoints, 3000}) {
      SCOPED_TRACE(file + ", capacity " + std::to_string(capacity));
      const support::TRunState literal = support::RunRecorded(reference::Start, file, capacity);
      const support::TRunState fast = support::RunRecorded(Start, file, capacity);
      EXPECT_EQ(support::FirstDifference(literal, fast), "");
    }
  }
  support::ResetDataSet();
}

}  // namespace
}  // namespace velmora
