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

struct TRect {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
  bool Empty() const { return right < left || bottom < top; }
};

// One call of a pen path: a move to the point, or a line to it.
struct TPenStep {
  TPoint to;
  bool move = false;
};

// The steps of a pen path in order: held in memory, or made one by one from
// their index (a long regular path need not be stored).
class TPenPath {
 public:
  TPenPath(std::span<const TPenStep> steps) : steps_(steps), count_(steps.size()) {}
  TPenPath(std::size_t count, TPenStep (*step)(std::size_t)) : count_(count), step_(step) {}
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  TPenStep operator[](std::size_t i) const { return step_ ? step_(i) : steps_[i]; }
  TPenStep back() const { return (*this)[count_ - 1]; }

 private:
  std::span<const TPenStep> steps_;
  std::size_t count_;
  TPenStep (*step_)(std::size_t) = nullptr;
};

class TCanvas {
 public:
  virtual ~TCanvas() = default;
  // A canvas that keeps nothing it is sent: what is drawn on it leaves no
  // trace, so a stage may skip drawing there (its failures still count).
  virtual bool Blind() const { return false; }
  virtual void SetPenColor(TColor color) = 0;
  virtual void SetPenSolid() = 0;
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  // LineTo through each point in turn; a surface may draw the same pixels
  // faster than one call per segment.
  virtual void Polyline(std::span<const TPoint> points) {
    for (const TPoint& point : points) LineTo(point.x, point.y);
  }
  // A path whose pixels the caller knows: its steps from the pen position
  // paint exactly the rectangles of `cover` in the pen colour (where they lie
  // on the surface) and leave the pen at the last step. A surface may paint
  // the cover instead of walking the path; this form takes every step.
  virtual void DrawPath(const TPenPath& steps, std::span<const TRect> cover) {
    (void)cover;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const TPenStep step = steps[i];
      if (step.move) {
        MoveTo(step.to.x, step.to.y);
      } else {
        LineTo(step.to.x, step.to.y);
      }
    }
  }
};

}  // namespace velmora
