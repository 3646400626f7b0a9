#pragma once
// The figure's scales and fits: where a pair lies in each kind's plane, the
// ranges of the axes, the heights of the reference lines and the
// least-squares line, and the mapping from values to device units.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "Figure.h"
#include "numeric/Checked.h"

namespace velmora::layout {

// A point of the kind's plane from one pair (inline: taken for every pair).
inline Ext XOf(TFigureKind kind, double expr, double calc) {
  switch (kind) {
    case TFigureKind::Parity:
      return expr;
    case TFigureKind::Residuals:
      return calc;
    case TFigureKind::BlandAltman:
      return (static_cast<Ext>(expr) + calc) / 2;
    case TFigureKind::Williams:
      return expr;  // the leverage
  }
  return expr;
}

inline Ext YOf(TFigureKind kind, double expr, double calc) {
  // A Williams plot's `calc` is the standardised residual.
  if (kind == TFigureKind::Parity || kind == TFigureKind::Williams) return calc;
  return static_cast<Ext>(calc) - expr;
}

// The smallest and largest finite values added.
struct TRange {
  Ext min = std::numeric_limits<Ext>::infinity();
  Ext max = -std::numeric_limits<Ext>::infinity();
  void Add(Ext v) {
    if (!std::isfinite(v)) return;
    min = std::min(min, v);
    max = std::max(max, v);
  }
  void Add(const TRange& other) {
    Add(other.min);
    Add(other.max);
  }
};

// A range widened by 5 % of its width on each side (by 5 % of the value, or
// 1 around zero, when it holds one value).
void Widen(TRange range, Ext& lo, Ext& hi);

// The heights of a panel's horizontal reference lines, from its statistics
// series (a Williams plot's from its outlier limit): the solid one, then the
// dashed pair. None in a parity plot.
std::vector<Ext> ReferenceLevels(TFigureKind kind, const TFigurePanelInput& panel);

// The ranges a panel needs: every point, and its reference lines (a
// Williams plot's from leverage 0 to past h*).
void AddRanges(TFigureKind kind, const TFigurePanelInput& panel, TRange& x, TRange& y);

// Values to device units in the plot area, and to fractions of its sides.
class TMapping {
 public:
  TMapping(const TBox& plot, Ext lo, Ext hi, Ext y_lo, Ext y_hi)
      : plot_(plot), lo_(lo), width_(hi - lo), y_lo_(y_lo), y_width_(y_hi - y_lo) {}
  Ext FractionX(Ext v) const { return (v - lo_) / width_; }
  Ext FractionY(Ext v) const { return (v - y_lo_) / y_width_; }
  double X(Ext v) const { return static_cast<double>(plot_.left + FractionX(v) * plot_.width); }
  double Y(Ext v) const { return static_cast<double>(plot_.Bottom() - FractionY(v) * plot_.height); }
  TXY At(Ext x, Ext y) const { return {X(x), Y(y)}; }

 private:
  TBox plot_;
  Ext lo_, width_, y_lo_, y_width_;
};

// The least-squares line of the panel's statistics series over the range,
// clipped to the plot area.
std::optional<TSegment> LeastSquaresSegment(const TFigurePanelInput& panel, Ext lo, Ext hi, const TMapping& map);

// The pairs of a panel's sets.
std::size_t PairCount(const TFigurePanelInput& panel);

}  // namespace velmora::layout
