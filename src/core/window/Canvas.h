#pragma once
// What the plot stages see of the window's drawing surface: a one-pixel pen
// with a colour, a solid style, move-to and line-to. A line covers its start
// point and every pixel up to, but not including, its end point.

#include <cstdint>
#include <span>

namespace velmora {

enum class TColor : std::uint32_t { Black = 0x000000, White = 0xFFFFFF };

struct TPoint {
  int x = 0;
  int y = 0;
};

class TCanvas {
 public:
  virtual ~TCanvas() = default;
  virtual void SetPenColor(TColor color) = 0;
  virtual void SetPenSolid() = 0;
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  // LineTo through each point in turn; a surface may draw the same pixels
  // faster than one call per segment.
  virtual void Polyline(std::span<const TPoint> points) {
    for (const TPoint& point : points) LineTo(point.x, point.y);
  }
};

}  // namespace velmora
