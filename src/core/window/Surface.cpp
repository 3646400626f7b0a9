#include "window/Surface.h"

#include <algorithm>
#include <cstdlib>

namespace velmora {

TSurface::TSurface(std::uint32_t background, int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, background) {}

void TSurface::MoveTo(int x, int y) {
  pen_x_ = x;
  pen_y_ = y;
}

void TSurface::LineTo(int x, int y) {
  const int dx = std::abs(x - pen_x_);
  const int dy = -std::abs(y - pen_y_);
  const int step_x = pen_x_ < x ? 1 : -1;
  const int step_y = pen_y_ < y ? 1 : -1;
  int error = dx + dy;
  int cx = pen_x_;
  int cy = pen_y_;
  while (cx != x || cy != y) {
    Plot(cx, cy);
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      cx += step_x;
    }
    if (twice <= dx) {
      error += dx;
      cy += step_y;
    }
  }
  MoveTo(x, y);
}

void TSurface::Plot(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[Index(x, y)] = pen_;
  if (changed_.Empty()) {
    changed_ = {x, y, x, y};
  } else {
    changed_.left = std::min(changed_.left, x);
    changed_.top = std::min(changed_.top, y);
    changed_.right = std::max(changed_.right, x);
    changed_.bottom = std::max(changed_.bottom, y);
  }
}

TRect TSurface::TakeChanged() {
  const TRect changed = changed_;
  changed_ = TRect{};
  return changed;
}

}  // namespace velmora
