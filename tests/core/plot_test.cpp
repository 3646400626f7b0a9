// The correlation plot: the scaling of pairs to plot units, the pen calls of
// each stage, and the pixels they leave, compared with pictures painted from
// the plot's rules.

#include "plot/Plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DataSetState.h"
#include "Failing.h"
#include "Picture.h"
#include "PlotStages.h"
#include "Recorder.h"
#include "Start.h"
#include "WindowRecord.h"
#include "input/Ranges.h"
#include "numeric/Failure.h"

namespace velmora {
namespace {

using support::Differences;
using support::kGrey;
using support::PlotPicture;
using support::TPicture;
using support::TUnits;
using Calls = std::vector<std::string>;

constexpr const char* kCaptionLine = "caption Vedovoda zi zarovoruvav";

const Calls kFrameCalls = {"pen black",   "pen solid",    "move 50,300", "line 50,300", "line 50,50",
                           "line 300,50", "line 300,300", "line 50,300", "line 300,50"};

std::string Fixture(const char* name) { return std::string(VELMORA_FIXTURES) + "/" + name; }

// ---- ScalePoint ----------------------------------------------------------

struct TScaleCase {
  const char* name;
  TValueRanges ranges;
  double x, y;
  TPlotPoint expected;
};

class ScalePointTable : public ::testing::TestWithParam<TScaleCase> {};

TEST_P(ScalePointTable, TruncatesEachAxisInItsOwnRange) {
  const TScaleCase& c = GetParam();
  EXPECT_EQ(ScalePoint(c.x, c.y, c.ranges), c.expected);
}

const TValueRanges kTenByFive{0, 10, 0, 5};

// Expected units by hand: u = trunc((x - MinExpr) / (MaxExpr - MinExpr) * 250),
// v likewise with the calc range.
INSTANTIATE_TEST_SUITE_P(
    Table, ScalePointTable,
    ::testing::Values(
        TScaleCase{"BothMinimaAtTheLowerLeft", kTenByFive, 0, 0, {0, 0}},
        TScaleCase{"BothMaximaAtTheUpperRight", kTenByFive, 10, 5, {250, 250}},
        TScaleCase{"HalfwayIs125", kTenByFive, 5, 2.5, {125, 125}},
        // 5 - 2^-50 gives 125 - 25 * 2^-50 in extended precision: 124, not rounded up.
        TScaleCase{"JustBelowHalfwayIs124", kTenByFive, std::nextafter(5.0, 0.0), std::nextafter(2.5, 0.0), {124, 124}},
        TScaleCase{"TruncatesNotRounds", kTenByFive, 4.99, 0.0199, {124, 0}},  // 124.75 and 0.995
        // The double nearest 0.3 lies below it: 74.99999999999999722 truncates to 74.
        TScaleCase{"DoubleBelowItsDecimal", TValueRanges{0, 1, 100, 200}, 0.3, 150, {74, 125}},
        TScaleCase{"NegativeRanges", TValueRanges{-3, -1, -10, 10}, -2, 9.99, {125, 249}},  // 249.875
        // The differences exceed the double range but not the extended one.
        TScaleCase{"WholeDoubleRange", TValueRanges{-1e308, 1e308, -1e308, 1e308}, 1e308, 0, {250, 125}},
        TScaleCase{"OneUlpWide", TValueRanges{1, 1 + 0x1p-52, 1, 1 + 0x1p-52}, 1 + 0x1p-52, 1, {250, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScalePoint, AConstantColumnIsAnInvalidOperation) {
  for (const TValueRanges& ranges : {TValueRanges{2, 2, 0, 1}, TValueRanges{0, 1, 3, 3}, TValueRanges{0, 0, 0, 0}}) {
    EXPECT_THAT([&] { ScalePoint(ranges.MinExpr, ranges.MinCalc, ranges); }, support::FailsWith(kInvalidOperation))
        << ranges.MinExpr << ".." << ranges.MaxExpr;
  }
}

TEST(ScalePoint, UsesTheRangesOfTheCurrentStart) {
  ValueRanges = {0, 1, 100, 200};
  EXPECT_EQ(ScalePoint(0.5, 190), (TPlotPoint{125, 225}));
}

// ---- The stages on a recording window ------------------------------------

class PlotStages : public ::testing::Test {
 protected:
  void SetUp() override {
    support::ResetDataSet();
    ValueRanges = {};
    // A background that is not white, so that a pixel drawn outside the
    // square shows.
    window.canvas.surface = TSurface(kGrey);
    SetWindow(window);
  }

  void StartWith(const char* fixture) {
    window.file_name = Fixture(fixture);
    window.Run([] { Start(); });
  }

  support::TRecorder window;
};

TEST_F(PlotStages, ClearPlotWhitensTheSquareButItsUpperRightCorner) {
  window.canvas.keep_calls = true;
  window.Run([] { ClearPlot(); });

  TPicture expected(kGrey);
  support::PaintClearedSquare(expected);
  EXPECT_EQ(Differences(window.canvas.surface, expected), "");

  // 251 x 251 segments between a white pen and a black one; each column from
  // its bottom up, then back to the bottom of the next.
  const Calls& calls = window.canvas.calls;
  ASSERT_EQ(calls.size(), 3u + 251 * 251 + 2);
  EXPECT_EQ(Calls(calls.begin(), calls.begin() + 5),
            (Calls{"pen white", "pen solid", "move 50,300", "line 50,300", "line 50,299"}));
  EXPECT_EQ(calls[3 + 250], "line 50,50");
  EXPECT_EQ(calls[3 + 251], "line 51,300");
  EXPECT_EQ(Calls(calls.end() - 3, calls.end()), (Calls{"line 300,50", "pen black", "pen solid"}));
  EXPECT_TRUE(window.log.empty());
}

TEST_F(PlotStages, DrawFrameSetsTheCaptionAndDrawsFrameAndDiagonal) {
  window.Run([] { ClearPlot(); });
  window.canvas.keep_calls = true;
  window.Run([] { DrawFrame(); });

  EXPECT_EQ(window.log, (Calls{kCaptionLine}));
  EXPECT_EQ(window.canvas.calls, kFrameCalls);
  EXPECT_EQ(Differences(window.canvas.surface, PlotPicture(kGrey, {})), "");
}

TEST_F(PlotStages, DrawPointTracesTwoRingsAndTheInnerDiagonal) {
  ValueRanges = kTenByFive;
  window.canvas.keep_calls = true;
  window.Run([] { DrawPoint(5, 2.5); });

  // u = v = 125: P(a, b) = (175 + a, 175 - b).
  EXPECT_EQ(window.canvas.calls, (Calls{"move 173,177", "line 173,177", "line 173,173", "line 177,173", "line 177,177",
                                        "line 173,177", "move 174,176", "line 174,176", "line 174,174", "line 176,174",
                                        "line 176,176", "line 174,176", "line 176,174"}));
  TPicture expected(kGrey);
  support::PaintMarker(expected, 125, 125);
  EXPECT_EQ(Differences(window.canvas.surface, expected), "");
  EXPECT_TRUE(window.log.empty());
}

struct TMarkerCase {
  const char* name;
  std::vector<std::pair<double, double>> pairs;
  std::vector<TUnits> markers;
};

class MarkerPixels : public PlotStages, public ::testing::WithParamInterface<TMarkerCase> {};

TEST_P(MarkerPixels, EachMarkerIsTheFullBlock) {
  const TMarkerCase& c = GetParam();
  ValueRanges = kTenByFive;
  window.Run([&] {
    ClearPlot();
    DrawFrame();
    for (auto [x, y] : c.pairs) DrawPoint(x, y);
  });
  EXPECT_EQ(Differences(window.canvas.surface, PlotPicture(kGrey, c.markers)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, MarkerPixels,
    ::testing::Values(
        // The corner blocks reach two pixels outside the square.
        TMarkerCase{"RangeCorners", {{0, 0}, {10, 5}, {0, 5}, {10, 0}}, {{0, 0}, {250, 250}, {0, 250}, {250, 0}}},
        TMarkerCase{"HalfAndJustBelow", {{5, 2.5}, {std::nextafter(5.0, 0.0), 1.0}}, {{125, 125}, {124, 50}}},
        TMarkerCase{"TwoEqualPairs", {{3, 1}, {3, 1}}, {{75, 50}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Whole Start runs ----------------------------------------------------

// Units of tests/fixtures/plot_markers.txt, expr range 0..10 and calc range
// 0..5 (u = trunc(25 x), v = trunc(50 y), checked with exact fractions of the
// stored doubles in tests/support/plot_picture.py).
const std::vector<TUnits> kMarkersUnits = {{0, 0},    {250, 250}, {125, 125}, {124, 110},
                                           {58, 193}, {190, 56},  {202, 220}, {36, 46}};
// tests/fixtures/plot_second.txt, expr range -2..2 and calc range 10..20
// (u = trunc(62.5 (x + 2)), v = trunc(25 (y - 10))).
const std::vector<TUnits> kSecondUnits = {{0, 100}, {250, 0}, {156, 250}, {56, 182}};

TEST_F(PlotStages, StartDrawsOneMarkerPerPair) {
  StartWith("plot_markers.txt");
  EXPECT_EQ(Differences(window.canvas.surface, PlotPicture(kGrey, kMarkersUnits)), "");
  EXPECT_EQ(std::count(window.log.begin(), window.log.end(), kCaptionLine), 1);
}

TEST_F(PlotStages, ASecondStartErasesTheFirstFilesMarkers) {
  StartWith("plot_markers.txt");
  StartWith("plot_second.txt");
  // Only the parts of the first file's corner markers outside the square stay.
  TPicture expected = PlotPicture(kGrey, kMarkersUnits);
  support::PaintClearedSquare(expected);
  support::PaintFrame(expected);
  for (const TUnits& m : kSecondUnits) support::PaintMarker(expected, m.u, m.v);
  EXPECT_EQ(Differences(window.canvas.surface, expected), "");
  EXPECT_EQ(std::count(window.log.begin(), window.log.end(), kCaptionLine), 2);
}

// The run fails at the first point, after the square was cleared and framed,
// and no result field changes.
TEST_F(PlotStages, AConstantExprColumnFailsAfterTheFrame) {
  window.canvas.keep_calls = true;
  StartWith("plot_constant_expr.txt");

  EXPECT_EQ(window.log, (Calls{"count n=3", "info min(expr)=2.500  max(expr)=2.500  min(calc)=1.000  max(calc)=3.000",
                               kCaptionLine, "error Invalid floating point operation."}));
  const Calls& calls = window.canvas.calls;
  ASSERT_EQ(calls.size(), 3u + 251 * 251 + 2 + kFrameCalls.size());
  EXPECT_EQ(calls.front(), "pen white");
  EXPECT_EQ(Calls(calls.end() - kFrameCalls.size(), calls.end()), kFrameCalls);
  EXPECT_EQ(Differences(window.canvas.surface, PlotPicture(kGrey, {})), "");
}

}  // namespace
}  // namespace velmora
