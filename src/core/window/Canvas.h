#pragma once
// What the plot stages see of the window's drawing surface: a one-pixel pen
// with a colour, a solid style, move-to and line-to. A line covers its start
// point and every pixel up to, but not including, its end point.

#include <cstdint>

namespace velmora {

enum class TColor : std::uint32_t { Black = 0x000000, White = 0xFFFFFF };

class TCanvas {
 public:
  virtual ~TCanvas() = default;
  virtual void SetPenColor(TColor color) = 0;
  virtual void SetPenSolid() = 0;
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
};

}  // namespace velmora
