#include "plot/Surface.h"

#include <algorithm>
#include <cstdlib>

namespace velmora {

namespace {

// Grows the rectangle to hold the pixel (x, y).
inline void Include(TRect& rect, int x, int y) {
  if (rect.Empty()) {
    rect = {x, y, x, y};
    return;
  }
  rect.left = std::min(rect.left, x);
  rect.top = std::min(rect.top, y);
  rect.right = std::max(rect.right, x);
  rect.bottom = std::max(rect.bottom, y);
}

}  // namespace

TSurface::TSurface(std::uint32_t background, int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, background) {}

void TSurface::MoveTo(int x, int y) {
  pen_x_ = x;
  pen_y_ = y;
}

void TSurface::LineTo(int x, int y) {
  if (x == pen_x_) {
    DrawColumn(x, pen_y_, y);
  } else if (y == pen_y_) {
    DrawRow(y, pen_x_, x);
  } else {
    DrawSlanted(x, y);
  }
  pen_x_ = x;
  pen_y_ = y;
}

void TSurface::Polyline(std::span<const TPoint> points) {
  // Consecutive steps along one row or column in one direction cover the
  // same pixels as a single line to the last of them.
  const TPoint* point = points.data();
  const TPoint* const last = point + points.size();
  while (point != last) {
    TPoint end = *point++;
    if (end.x == pen_x_ && end.y != pen_y_) {
      const bool down = end.y > pen_y_;
      while (point != last && point->x == end.x && (down ? point->y > end.y : point->y < end.y)) end = *point++;
    } else if (end.y == pen_y_ && end.x != pen_x_) {
      const bool right = end.x > pen_x_;
      while (point != last && point->y == end.y && (right ? point->x > end.x : point->x < end.x)) end = *point++;
    }
    TSurface::LineTo(end.x, end.y);
  }
}

void TSurface::DrawPath(const TPenPath& steps, std::span<const TRect> cover) {
  for (const TRect& rect : cover) {
    const int left = std::max(rect.left, 0);
    const int right = std::min(rect.right, width_ - 1);
    const int top = std::max(rect.top, 0);
    const int bottom = std::min(rect.bottom, height_ - 1);
    if (left > right || top > bottom) continue;
    for (int y = top; y <= bottom; ++y) {
      std::uint32_t* const row = &pixels_[Index(0, y)];
      std::fill(row + left, row + right + 1, pen_);
    }
    Include(changed_, left, top);
    Include(changed_, right, bottom);
  }
  if (!steps.empty()) {
    const TPoint end = steps.back().to;
    pen_x_ = end.x;
    pen_y_ = end.y;
  }
}

void TSurface::DrawColumn(int x, int from, int to) {
  if (from == to || x < 0 || x >= width_) return;
  const int top = std::max(from < to ? from : to + 1, 0);
  const int bottom = std::min(from < to ? to - 1 : from, height_ - 1);
  if (top > bottom) return;
  const std::uint32_t pen = pen_;
  const int width = width_;
  std::uint32_t* pixel = &pixels_[Index(x, top)];
  for (int y = top; y <= bottom; ++y, pixel += width) *pixel = pen;
  Include(changed_, x, top);
  Include(changed_, x, bottom);
}

void TSurface::DrawRow(int y, int from, int to) {
  if (from == to || y < 0 || y >= height_) return;
  const int left = std::max(from < to ? from : to + 1, 0);
  const int right = std::min(from < to ? to - 1 : from, width_ - 1);
  if (left > right) return;
  std::fill(pixels_.begin() + Index(left, y), pixels_.begin() + Index(right, y) + 1, pen_);
  Include(changed_, left, y);
  Include(changed_, right, y);
}

void TSurface::DrawSlanted(int x, int y) {
  const int dx = std::abs(x - pen_x_);
  const int dy = -std::abs(y - pen_y_);
  const int step_x = pen_x_ < x ? 1 : -1;
  const int step_y = pen_y_ < y ? 1 : -1;
  // Kept in locals so that the pixel stores cannot force them to be reloaded.
  const int width = width_;
  const int height = height_;
  const std::uint32_t pen = pen_;
  std::uint32_t* const pixels = pixels_.data();
  // The path moves monotonically in x and y and the buffer is convex, so the
  // pixels drawn are one run of the path: its first and last pixel bound it.
  bool any = false;
  int first_x = 0, first_y = 0, last_x = 0, last_y = 0;
  int error = dx + dy;
  int cx = pen_x_;
  int cy = pen_y_;
  while (cx != x || cy != y) {
    if (cx >= 0 && cy >= 0 && cx < width && cy < height) {
      pixels[static_cast<std::size_t>(cy) * width + cx] = pen;
      if (!any) {
        any = true;
        first_x = cx;
        first_y = cy;
      }
      last_x = cx;
      last_y = cy;
    }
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
  if (any) {
    Include(changed_, first_x, first_y);
    Include(changed_, last_x, last_y);
  }
}

TRect TSurface::TakeChanged() {
  const TRect changed = changed_;
  changed_ = TRect{};
  return changed;
}

}  // namespace velmora
