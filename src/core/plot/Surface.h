#pragma once
// The drawing surface: a pixel buffer covering the window's client area with
// a one-pixel solid pen. Lines are drawn with an integer (Bresenham) walk that
// covers the start point and stops before the end point. Pixels outside the
// buffer are clipped.

#include <cstdint>
#include <vector>

#include "plot/Canvas.h"

namespace velmora {

inline constexpr int kClientWidth = 592;
inline constexpr int kClientHeight = 339;

class TSurface : public TCanvas {
 public:
  explicit TSurface(std::uint32_t background, int width = kClientWidth, int height = kClientHeight);

  void SetPenColor(TColor color) override { pen_ = static_cast<std::uint32_t>(color); }
  void SetPenSolid() override {}
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Polyline(std::span<const TPoint> points) override;
  // Paints the cover row by row; the steps only give the pen's end point.
  void DrawPath(const TPenPath& steps, std::span<const TRect> cover) override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // 0xRRGGBB of a pixel inside the buffer.
  std::uint32_t Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
  const std::uint32_t* Data() const { return pixels_.data(); }
  // The area changed since the last call, and starts a new one.
  TRect TakeChanged();

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  // The pixels from `from` toward `to`, `to` left out, clipped to the buffer.
  void DrawColumn(int x, int from, int to);
  void DrawRow(int y, int from, int to);
  // Any other line from the pen position: the integer (Bresenham) walk.
  void DrawSlanted(int x, int y);

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  std::uint32_t pen_ = static_cast<std::uint32_t>(TColor::Black);
  int pen_x_ = 0;
  int pen_y_ = 0;
  TRect changed_;
};

}  // namespace velmora
