#pragma once
// A pen that draws nothing: the plot stages run (and fail) as they would,
// without the cost of pixels nobody will see.

#include "plot/Canvas.h"

namespace velmora {

class TBlindPen : public TCanvas {
 public:
  bool Blind() const override { return true; }
  void SetPenColor(TColor) override {}
  void SetPenSolid() override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void Polyline(std::span<const TPoint>) override {}
  void DrawPath(const TPenPath&, std::span<const TRect>) override {}
};

}  // namespace velmora
