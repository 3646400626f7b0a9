#pragma once
// The correlation plot: a white square at x, y = 50..300 of the client area,
// framed in black with a diagonal from its lower-left to its upper-right
// corner, and a 5 x 5 black marker per pair (expr across, calc upwards).

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "input/Ranges.h"
#include "plot/Canvas.h"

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

// The failure message of the first pair ScalePoint cannot scale, if any:
// where DrawPoints stops. Pure; without a division per value where no pair
// can fail.
std::optional<std::string> ScalingFailure(std::span<const double> expr, std::span<const double> calc,
                                          const TValueRanges& ranges);

// The plot's painting on a given canvas, without the window's caption: the
// window's plot stages and the companion's drawing of the plot both use it.
// Paints the plot square white; leaves the pen black and solid.
void PaintClearedSquare(TCanvas& canvas);
// The frame and the diagonal.
void PaintFrame(TCanvas& canvas);
// The 5 x 5 marker at a position in plot units.
void PaintMarker(TCanvas& canvas, TPlotPoint point);
// The marker of each pair in turn, as PaintMarker of ScalePoint for each pair
// would paint them, without a division per value: the failure of the first
// pair that cannot be scaled is raised after the markers before it.
void PaintPoints(TCanvas& canvas, std::span<const double> expr, std::span<const double> calc,
                 const TValueRanges& ranges);

}  // namespace velmora
