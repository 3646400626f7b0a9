#pragma once
// An expected picture of the client area, painted rectangle by rectangle from
// the drawing rules, and its comparison with what was drawn.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plot/Surface.h"

namespace velmora::support {

inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kGrey = 0x808080;

class TPicture {
 public:
  explicit TPicture(std::uint32_t background, int width = kClientWidth, int height = kClientHeight)
      : width_(width), height_(height), pixels_(std::size_t(width) * height, background) {}

  // Fills the rectangle with both corners included.
  void Fill(int left, int top, int right, int bottom, std::uint32_t color) {
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) Set(x, y, color);
  }
  void Set(int x, int y, std::uint32_t color) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[std::size_t(y) * width_ + x] = color;
  }
  std::uint32_t At(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

// The pixels of the rectangle [left, right] x [top, bottom] whose colour
// (0xRRGGBB from `pixel`) differs from the picture: their count and the first
// few, "" when none do.
inline std::string Differences(const std::function<std::uint32_t(int, int)>& pixel, const TPicture& expected,
                               TRect area) {
  std::string first;
  long count = 0;
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      const std::uint32_t got = pixel(x, y);
      if (got == expected.At(x, y)) continue;
      if (++count <= 5) {
        first += " (" + std::to_string(x) + "," + std::to_string(y) + ")=" + std::to_string(got) + " not " +
                 std::to_string(expected.At(x, y));
      }
    }
  }
  return count == 0 ? "" : std::to_string(count) + " pixels differ:" + first;
}

// The whole surface against the picture.
inline std::string Differences(const TSurface& surface, const TPicture& expected) {
  if (surface.Width() != expected.Width() || surface.Height() != expected.Height()) return "sizes differ";
  return Differences([&](int x, int y) { return surface.Pixel(x, y); }, expected,
                     {0, 0, expected.Width() - 1, expected.Height() - 1});
}

// The plot's pixels as its rules state them.
// ClearPlot: the square x, y = 50..300 white except its upper-right corner.
inline void PaintClearedSquare(TPicture& picture) {
  const std::uint32_t corner = picture.At(300, 50);
  picture.Fill(50, 50, 300, 300, kWhite);
  picture.Set(300, 50, corner);
}

// DrawFrame: the four edges, corners included, and the diagonal (50 + k, 300 - k).
inline void PaintFrame(TPicture& picture) {
  picture.Fill(50, 50, 50, 300, kBlack);
  picture.Fill(300, 50, 300, 300, kBlack);
  picture.Fill(50, 50, 300, 50, kBlack);
  picture.Fill(50, 300, 300, 300, kBlack);
  for (int k = 0; k <= 250; ++k) picture.Set(50 + k, 300 - k, kBlack);
}

// DrawPoint: the 5 x 5 block centred on (u + 50, 300 - v).
inline void PaintMarker(TPicture& picture, int u, int v) {
  picture.Fill(u + 50 - 2, 300 - v - 2, u + 50 + 2, 300 - v + 2, kBlack);
}

struct TUnits {
  int u;
  int v;
};

// A whole plot on a background: cleared square, frame, diagonal, markers.
inline TPicture PlotPicture(std::uint32_t background, const std::vector<TUnits>& markers) {
  TPicture picture(background);
  PaintClearedSquare(picture);
  PaintFrame(picture);
  for (const TUnits& m : markers) PaintMarker(picture, m.u, m.v);
  return picture;
}

}  // namespace velmora::support
