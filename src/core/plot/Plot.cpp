#include "plot/Plot.h"

#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "numeric/Checked.h"
#include "numeric/Failure.h"
#include "plot/Canvas.h"

namespace velmora {

namespace {

// The square spans 50..300 on both axes: 250 plot units.
constexpr int kLow = 50;
constexpr int kHigh = 300;
constexpr int kUnits = 250;

// Square coordinates (s, t), both 50..300, t upwards.
int SquareY(int t) { return kLow + kHigh - t; }

std::int32_t PlotUnit(double value, double min, double max) {
  const Ext scaled = Div(static_cast<Ext>(value) - min, static_cast<Ext>(max) - min) * kUnits;
  const std::int64_t unit = Trunc(scaled);
  if (unit < std::numeric_limits<std::int32_t>::min() || unit > std::numeric_limits<std::int32_t>::max()) {
    Fail(kInvalidOperation);
  }
  return static_cast<std::int32_t>(unit);
}

}  // namespace

// The pen path of a marker around the screen point (x, y) = (u + 50, 300 - v):
// P(a, b) is (x + a, y - b). With the end points left out, the outer ring,
// the inner ring and the inner diagonal's first two pixels fill the whole
// 5 x 5 block, which is its cover.
void PaintMarker(TCanvas& canvas, TPlotPoint point) {
  const int x = point.u + kLow;
  const int y = kHigh - point.v;
  const auto at = [&](int a, int b) { return TPoint{x + a, y - b}; };
  const TPenStep steps[] = {
      // Outer ring, half-size 2, from and back to its lower-left corner.
      {at(-2, -2), true},
      {at(-2, -2)},
      {at(-2, +2)},
      {at(+2, +2)},
      {at(+2, -2)},
      {at(-2, -2)},
      // Inner ring, half-size 1.
      {at(-1, -1), true},
      {at(-1, -1)},
      {at(-1, +1)},
      {at(+1, +1)},
      {at(+1, -1)},
      {at(-1, -1)},
      // Inner diagonal.
      {at(+1, +1)},
  };
  const TRect cover[] = {{x - 2, y - 2, x + 2, y + 2}};
  canvas.DrawPath(std::span<const TPenStep>(steps), cover);
}

TPlotPoint ScalePoint(double x, double y, const TValueRanges& ranges) {
  const std::int32_t u = PlotUnit(x, ranges.MinExpr, ranges.MaxExpr);
  const std::int32_t v = PlotUnit(y, ranges.MinCalc, ranges.MaxCalc);
  return {u, v};
}

namespace {

// The pen path that whitens the square: a move to its lower-left corner,
// then each column from the bottom up and a steep line back to the bottom of
// the next column; no line ever leaves the square.
constexpr std::size_t kClearSteps = static_cast<std::size_t>(kUnits + 1) * (kUnits + 1) + 1;
TPenStep ClearStep(std::size_t i) {
  if (i == 0) return {{kLow, kHigh}, true};
  const int column = static_cast<int>((i - 1) / (kUnits + 1));
  const int row = static_cast<int>((i - 1) % (kUnits + 1));
  return {{kLow + column, SquareY(kLow + row)}};
}

// What the path paints: every pixel of the square but the upper-right
// corner (300, 50), where the last line ends.
constexpr TRect kClearCover[] = {{kLow, kLow + 1, kHigh, kHigh}, {kLow, kLow, kHigh - 1, kLow}};

}  // namespace

void PaintClearedSquare(TCanvas& canvas) {
  canvas.SetPenColor(TColor::White);
  canvas.SetPenSolid();
  canvas.DrawPath(TPenPath(kClearSteps, ClearStep), kClearCover);
  canvas.SetPenColor(TColor::Black);
  canvas.SetPenSolid();
}

void PaintFrame(TCanvas& canvas) {
  canvas.SetPenColor(TColor::Black);
  canvas.SetPenSolid();
  // From the lower-left corner: a zero-length line, the left side, the top,
  // the right side, the bottom, then the diagonal to the upper-right corner.
  canvas.MoveTo(kLow, SquareY(kLow));
  canvas.LineTo(kLow, SquareY(kLow));
  canvas.LineTo(kLow, SquareY(kHigh));
  canvas.LineTo(kHigh, SquareY(kHigh));
  canvas.LineTo(kHigh, SquareY(kLow));
  canvas.LineTo(kLow, SquareY(kLow));
  canvas.LineTo(kHigh, SquareY(kHigh));
}

namespace {

// PlotUnit for the values of one column within its finite range
// [min, max], min < max, with a multiplication by the span's reciprocal in place of the
// division. The product differs from the quotient by a few units in the last
// place of the extended type, under 1e-16 plot units; rounded to a double it
// is within 3e-14 of the literal scaled value. Where it lies more than 1e-9
// from a whole unit, both truncate to the same unit; elsewhere (and for
// anything outside 0..1000 units) the literal form decides.
class TUnitScale {
 public:
  TUnitScale(double min, double max)
      : min_(min),
        max_(max),
        inverse_(1 / (static_cast<Ext>(max) - min)),
        valid_(std::isfinite(min) && std::isfinite(max) && min < max) {}
  bool Valid() const { return valid_; }
  std::int32_t operator()(double value) const {
    const double scaled = static_cast<double>((static_cast<Ext>(value) - min_) * inverse_ * kUnits);
    if (scaled >= 0 && scaled < 1000) {
      const auto unit = static_cast<std::int32_t>(scaled);
      const double fraction = scaled - unit;
      if (fraction > kMargin && fraction < 1 - kMargin) return unit;
    }
    return PlotUnit(value, min_, max_);
  }

 private:
  static constexpr double kMargin = 1e-9;
  double min_, max_;
  Ext inverse_;
  bool valid_;
};

bool AllWithin(std::span<const double> values, double min, double max) {
  bool within = true;
  for (const double value : values) within &= min <= value && value <= max;
  return within;
}

// Whether every pair lies within non-empty finite ranges, where no pair can
// fail and the reciprocal scales decide.
bool AllScalable(std::span<const double> expr, std::span<const double> calc, const TValueRanges& ranges,
                 const TUnitScale& across, const TUnitScale& upwards) {
  return across.Valid() && upwards.Valid() && AllWithin(expr, ranges.MinExpr, ranges.MaxExpr) &&
         AllWithin(calc, ranges.MinCalc, ranges.MaxCalc);
}

// The markers of pairs that cannot fail. A blind canvas has nothing to show.
void DrawScaled(TCanvas& canvas, std::span<const double> expr, std::span<const double> calc, const TUnitScale& across,
                const TUnitScale& upwards) {
  if (canvas.Blind()) return;
  for (std::size_t i = 0; i < expr.size(); ++i) PaintMarker(canvas, {across(expr[i]), upwards(calc[i])});
}

}  // namespace

std::optional<std::string> ScalingFailure(std::span<const double> expr, std::span<const double> calc,
                                          const TValueRanges& ranges) {
  if (expr.empty()) return std::nullopt;
  const TUnitScale across(ranges.MinExpr, ranges.MaxExpr);
  const TUnitScale upwards(ranges.MinCalc, ranges.MaxCalc);
  if (AllScalable(expr, calc, ranges, across, upwards)) return std::nullopt;
  try {
    for (std::size_t i = 0; i < expr.size(); ++i) ScalePoint(expr[i], calc[i], ranges);
  } catch (const EFailure& failure) {
    return failure.what();
  }
  return std::nullopt;
}

void PaintPoints(TCanvas& canvas, std::span<const double> expr, std::span<const double> calc,
                 const TValueRanges& ranges) {
  if (expr.empty()) return;
  const TUnitScale across(ranges.MinExpr, ranges.MaxExpr);
  const TUnitScale upwards(ranges.MinCalc, ranges.MaxCalc);
  if (!AllScalable(expr, calc, ranges, across, upwards)) {
    // A range of one value fails at the first pair; the literal form shows
    // where any other trouble lies.
    for (std::size_t i = 0; i < expr.size(); ++i) PaintMarker(canvas, ScalePoint(expr[i], calc[i], ranges));
    return;
  }
  // Within non-empty ranges no pair can fail: the scaled values lie in
  // 0..250 units.
  DrawScaled(canvas, expr, calc, across, upwards);
}

}  // namespace velmora
