#pragma once
// The window's plot stages: the correlation plot painted on the window's
// canvas (plot/Plot.h) with the ranges of the current Start.

#include <span>

#include "plot/Plot.h"

namespace velmora {

// The plot units of the pair (x, y) with the ranges of the current Start.
TPlotPoint ScalePoint(double x, double y);

// Paints the plot square white; leaves the pen black and solid.
void ClearPlot();
// Sets the plot caption and draws the frame and the diagonal.
void DrawFrame();
// Draws the marker of the pair (x, y), x from Expr and y from Calc.
void DrawPoint(double x, double y);
// DrawPoint for each pair in turn: the same markers and the same failure at
// the same pair, without a division per value.
void DrawPoints(std::span<const double> expr, std::span<const double> calc);

}  // namespace velmora
