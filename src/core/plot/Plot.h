#pragma once
// The correlation plot: a white square at x, y = 50..300 of the client area,
// framed in black with a diagonal from its lower-left to its upper-right
// corner, and a 5 x 5 black marker per pair (expr across, calc upwards).

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "input/Ranges.h"
#include "window/Canvas.h"

namespace velmora {

// A position inside the plot square in plot units: u to the right, v
// upwards, both 0..250 for values within the ranges.
struct TPlotPoint {
  std::int32_t u = 0;
  std::int32_t v = 0;
  bool operator==(const TPlotPoint&) const = default;
};

// The plot units of the pair (x, y), each axis scaled by its own column's
// range and truncated toward zero. A column whose minimum equals its maximum
// fails with the invalid-operation failure.
TPlotPoint ScalePoint(double x, double y, const TValueRanges& ranges);
// The same with the ranges of the current Start.
TPlotPoint ScalePoint(double x, double y);

// The failure message of the first pair ScalePoint cannot scale, if any:
// where DrawPoints stops. Pure; without a division per value where no pair
// can fail.
std::optional<std::string> ScalingFailure(std::span<const double> expr, std::span<const double> calc,
                                          const TValueRanges& ranges);

// The plot stages on a given canvas, without the window's caption: for a
// drawing of the plot outside the window. DrawPoints raises the failure of
// the first pair that cannot be scaled, after the markers before it.
void PaintClearedSquare(TCanvas& canvas);
void PaintFrame(TCanvas& canvas);
void PaintPoints(TCanvas& canvas, std::span<const double> expr, std::span<const double> calc,
                 const TValueRanges& ranges);

// The window's stages. Paints the plot square white; leaves the pen black and
// solid.
void ClearPlot();
// Sets the plot caption and draws the frame and the diagonal.
void DrawFrame();
// Draws the marker of the pair (x, y), x from Expr and y from Calc.
void DrawPoint(double x, double y);
// DrawPoint for each pair in turn: the same markers and the same failure at
// the same pair, without a division per value.
void DrawPoints(std::span<const double> expr, std::span<const double> calc);

}  // namespace velmora
