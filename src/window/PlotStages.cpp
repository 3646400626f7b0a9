#include "PlotStages.h"

#include "WindowOps.h"
#include "WindowRecord.h"

namespace velmora {

namespace {
constexpr const char* kPlotCaption = "Vedovoda zi zarovoruvav";
}

TPlotPoint ScalePoint(double x, double y) { return ScalePoint(x, y, ValueRanges); }

void ClearPlot() {
  RunResults.plot_begun = true;
  PaintClearedSquare(Window().Canvas());
}

void DrawFrame() {
  Window().SetCaption(kPlotCaption);
  PaintFrame(Window().Canvas());
}

void DrawPoint(double x, double y) { PaintMarker(Window().Canvas(), ScalePoint(x, y)); }

void DrawPoints(std::span<const double> expr, std::span<const double> calc) {
  PaintPoints(Window().Canvas(), expr, calc, ValueRanges);
}

}  // namespace velmora
