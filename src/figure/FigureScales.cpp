// Where the figure's pairs and lines lie: the planes of the three kinds,
// the widened ranges, the spread of the differences and the least-squares
// fit of the set the lines belong to, in extended precision.

#include "FigureScales.h"

#include <algorithm>
#include <cmath>

namespace velmora::layout {

namespace {

constexpr long double kWiden = 0.05L;  // of the range's width on each side

// The limits of agreement lie this many standard deviations from the mean
// difference; the residual plot's lines at two.
constexpr long double kAgreementWidth = 1.959963984540054235524594430520551527955550L;  // z(0.975)
constexpr long double kResidualWidth = 2;

// The mean and sample standard deviation of calc - expr over a panel's
// pairs; the deviation only from two pairs on.
struct TSpread {
  Ext mean = 0;
  std::optional<Ext> deviation;
};

TSpread DifferenceSpread(const TFigurePanelInput& panel) {
  Ext sum = 0;
  std::int64_t n = 0;
  const std::span<const TFigureSeries> of = StatisticsSeries(panel);
  const auto each = [&](auto&& f) {
    for (const TFigureSeries& series : of) {
      for (std::size_t i = 0; i < series.expr.size() && i < series.calc.size(); ++i) {
        const Ext d = static_cast<Ext>(series.calc[i]) - series.expr[i];
        if (std::isfinite(d)) f(d);
      }
    }
  };
  each([&](Ext d) { sum += d, ++n; });
  TSpread spread;
  if (n == 0) return spread;
  spread.mean = sum / n;
  if (n < 2) return spread;
  Ext squares = 0;
  each([&](Ext d) { squares += (d - spread.mean) * (d - spread.mean); });
  spread.deviation = std::sqrt(squares / (n - 1));
  return spread;
}

struct TLeastSquares {
  Ext intercept, slope;
};

std::optional<TLeastSquares> FitLeastSquares(std::span<const TFigureSeries> all) {
  Ext sx = 0, sy = 0;
  std::int64_t count = 0;
  for (const TFigureSeries& s : all) {
    for (std::size_t i = 0; i < s.expr.size() && i < s.calc.size(); ++i) {
      sx += s.expr[i];
      sy += s.calc[i];
      ++count;
    }
  }
  if (count < 2) return std::nullopt;
  const Ext n = static_cast<Ext>(count);
  const Ext mx = sx / n, my = sy / n;
  Ext sxx = 0, sxy = 0;
  for (const TFigureSeries& s : all) {
    for (std::size_t i = 0; i < s.expr.size() && i < s.calc.size(); ++i) {
      sxx += (s.expr[i] - mx) * (s.expr[i] - mx);
      sxy += (s.expr[i] - mx) * (s.calc[i] - my);
    }
  }
  if (!(sxx > 0) || !std::isfinite(sxx) || !std::isfinite(sxy)) return std::nullopt;
  const Ext slope = sxy / sxx;
  return TLeastSquares{my - slope * mx, slope};
}

}  // namespace

void Widen(TRange range, Ext& lo, Ext& hi) {
  if (range.min > range.max) range.min = range.max = 0;
  Ext pad = (range.max - range.min) * kWiden;
  if (pad == 0) pad = range.min == 0 ? 1 : std::fabs(range.min) * kWiden;
  lo = range.min - pad;
  hi = range.max + pad;
}

std::vector<Ext> ReferenceLevels(TFigureKind kind, const TFigurePanelInput& panel) {
  if (kind == TFigureKind::Parity) return {};
  if (kind == TFigureKind::Williams) {
    const Ext limit = panel.outlier_limit;
    return {0, limit, -limit};
  }
  const TSpread spread = DifferenceSpread(panel);
  const Ext centre = kind == TFigureKind::Residuals ? 0 : spread.mean;
  const Ext width = kind == TFigureKind::Residuals ? kResidualWidth : kAgreementWidth;
  std::vector<Ext> levels{centre};
  if (spread.deviation && std::isfinite(*spread.deviation)) {
    levels.push_back(centre + width * *spread.deviation);
    levels.push_back(centre - width * *spread.deviation);
  }
  return levels;
}

// The ranges a panel needs: every point, and its reference lines.
void AddRanges(TFigureKind kind, const TFigurePanelInput& panel, TRange& x, TRange& y) {
  for (const TFigureSeries& series : panel.series) {
    if (kind == TFigureKind::Parity) {
      // Both axes show the same range: every finite value of either column.
      for (const double v : series.expr) x.Add(v);
      for (const double v : series.calc) x.Add(v);
      continue;
    }
    for (std::size_t i = 0; i < series.expr.size() && i < series.calc.size(); ++i) {
      const Ext px = XOf(kind, series.expr[i], series.calc[i]), py = YOf(kind, series.expr[i], series.calc[i]);
      if (!std::isfinite(px) || !std::isfinite(py)) continue;
      x.Add(px);
      y.Add(py);
    }
  }
  for (const Ext level : ReferenceLevels(kind, panel)) y.Add(level);
  if (kind == TFigureKind::BlandAltman) {
    for (const auto& [lower, upper] : panel.bands) y.Add(lower), y.Add(upper);
  }
  if (kind == TFigureKind::Williams) {
    x.Add(0);
    if (panel.warning_leverage) x.Add(*panel.warning_leverage);
  }
  if (kind == TFigureKind::Parity) y = x;
}
std::optional<TSegment> LeastSquaresSegment(const TFigurePanelInput& panel, Ext lo, Ext hi, const TMapping& map) {
  const std::optional<TLeastSquares> fit = FitLeastSquares(StatisticsSeries(panel));
  if (!fit) return std::nullopt;
  const Ext y0 = fit->intercept + fit->slope * lo;
  const Ext y1 = fit->intercept + fit->slope * hi;
  Ext t0 = 0, t1 = 1;
  if (y1 != y0) {
    const Ext a = (lo - y0) / (y1 - y0), b = (hi - y0) / (y1 - y0);
    t0 = std::max<Ext>(0, std::min(a, b));
    t1 = std::min<Ext>(1, std::max(a, b));
  } else if (y0 < lo || y0 > hi) {
    return std::nullopt;
  }
  if (!(t0 < t1)) return std::nullopt;
  const auto at = [&](Ext t) { return map.At(lo + (hi - lo) * t, y0 + (y1 - y0) * t); };
  return TSegment{at(t0), at(t1)};
}

std::size_t PairCount(const TFigurePanelInput& panel) {
  std::size_t count = 0;
  for (const TFigureSeries& series : panel.series) count += std::min(series.expr.size(), series.calc.size());
  return count;
}

}  // namespace velmora::layout

namespace velmora {

std::span<const TFigureSeries> StatisticsSeries(const TFigurePanelInput& panel) {
  if (!panel.statistics_of.empty()) {
    const auto named = std::find_if(panel.series.begin(), panel.series.end(),
                                    [&](const TFigureSeries& series) { return series.name == panel.statistics_of; });
    if (named != panel.series.end()) return {&*named, 1};
  }
  return panel.series;
}

}  // namespace velmora
