// The labels of a Williams plot's outlying rows: ranked by how far they lie
// past the nearer-crossed limit, each tried at eight places around its point.

#include "FigureWilliams.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "FigureMetrics.h"

namespace velmora::layout {

namespace {

// A row outside the limits, with its point in device units.
struct TOutside {
  Ext excess = 0;
  TXY at;
  const std::string* id = nullptr;
};

bool Overlap(const TBox& a, const TBox& b) {
  return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

bool Inside(const TBox& box, const TBox& plot) {
  return box.left >= plot.left && box.Right() <= plot.Right() && box.top >= plot.top && box.Bottom() <= plot.Bottom();
}

std::vector<TOutside> OutsideRows(const TFigurePanelInput& panel, const TMapping& map) {
  std::vector<TOutside> rows;
  for (const TFigureSeries& series : panel.series) {
    for (std::size_t i = 0; i < series.expr.size() && i < series.calc.size() && i < series.ids.size(); ++i) {
      const double leverage = series.expr[i], residual = series.calc[i];
      if (!std::isfinite(leverage) || !std::isfinite(residual) || series.ids[i].empty()) continue;
      const Ext excess = WilliamsExcess(panel, leverage, residual);
      if (excess > 1) rows.push_back({excess, map.At(leverage, residual), &series.ids[i]});
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const TOutside& a, const TOutside& b) { return a.excess > b.excess; });
  return rows;
}

}  // namespace

Ext WilliamsExcess(const TFigurePanelInput& panel, double leverage, double residual) {
  Ext excess = std::fabs(static_cast<Ext>(residual)) / panel.outlier_limit;
  const std::optional<double>& h = panel.warning_leverage;
  if (h && *h > 0) excess = std::max(excess, static_cast<Ext>(leverage) / *h);
  return excess;
}

std::vector<TText> WilliamsLabels(const TFigurePanelInput& panel, const TBox& plot, const TMapping& map,
                                  const TBox* avoid, double u, double point_radius, const TTextMeasure& measure) {
  const std::vector<TOutside> rows = OutsideRows(panel, map);
  const double size = kLegendSize * u;
  const double height = kCapHeight * size;
  const double gap = point_radius + 1.5 * u;
  const double pad = 0.5 * u;
  // Every labelled point stays visible: no label covers a marker of an
  // outlying row.
  std::vector<TBox> taken;
  for (const TOutside& row : rows) {
    taken.push_back({row.at.x - point_radius, row.at.y - point_radius, 2 * point_radius, 2 * point_radius});
  }
  if (avoid) taken.push_back(*avoid);
  std::vector<TText> labels;
  for (const TOutside& row : rows) {
    if (labels.size() == kMaxWilliamsLabels) break;
    const std::string text = DrawnName(*row.id);
    const double width = measure.Advance(text, size, false);
    const double x = row.at.x, y = row.at.y, d = gap;
    // Right, left, above, below, then the four diagonals: left edge and baseline.
    const TXY places[] = {{x + gap, y + height / 2},
                          {x - gap - width, y + height / 2},
                          {x - width / 2, y - gap},
                          {x - width / 2, y + gap + height},
                          {x + d, y - d},
                          {x + d, y + d + height},
                          {x - d - width, y - d},
                          {x - d - width, y + d + height}};
    for (const TXY& place : places) {
      const TBox box{place.x - pad, place.y - height - pad, width + 2 * pad, height + 2 * pad};
      if (!Inside(box, plot)) continue;
      if (std::any_of(taken.begin(), taken.end(), [&](const TBox& other) { return Overlap(box, other); })) continue;
      taken.push_back(box);
      TText label{text, place, size, TAlign::Left};
      label.advance = width;
      labels.push_back(std::move(label));
      break;
    }
  }
  return labels;
}

}  // namespace velmora::layout
