// A panel's layout: its margins are sized with the nominal measure, so that
// the plot area does not depend on the fonts; the texts it draws are then
// measured with the renderer's.

#include "FigurePanel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "FigureDensity.h"
#include "FigureLegend.h"
#include "FigureMetrics.h"
#include "FigureScales.h"
#include "FigureWilliams.h"
#include "text/Utf8.h"

namespace velmora::layout {

namespace {

// Okabe-Ito colours of the sets in order (blue, orange, bluish green,
// vermillion, reddish purple, sky blue): distinct for colour-blind readers,
// and the first two far apart in grey; with a marker shape of their own.
constexpr TRgb kSetColours[] = {
    {0 / 255.0, 114 / 255.0, 178 / 255.0},   {230 / 255.0, 159 / 255.0, 0 / 255.0},
    {0 / 255.0, 158 / 255.0, 115 / 255.0},   {213 / 255.0, 94 / 255.0, 0 / 255.0},
    {204 / 255.0, 121 / 255.0, 167 / 255.0}, {86 / 255.0, 180 / 255.0, 233 / 255.0},
};
constexpr TMarker kSetMarkers[] = {TMarker::Circle, TMarker::Triangle, TMarker::Square, TMarker::Diamond};

struct TAxisTitles {
  std::string x, y;
};

TAxisTitles AxisTitles(const TFigureInput& input, const TFigurePanelInput& panel) {
  const std::string expr = DrawnName(input.expr_title);
  const std::string calc = DrawnName(panel.calc_title.empty() ? input.calc_title : panel.calc_title);
  switch (input.kind) {
    case TFigureKind::Parity:
      return {expr, calc};
    case TFigureKind::Residuals:
      return {calc, calc + " \u2212 " + expr};
    case TFigureKind::BlandAltman:
      return {"mean of " + expr + " and " + calc, calc + " \u2212 " + expr};
    case TFigureKind::Williams:
      return {"leverage", "standardised residual (" + calc + " \u2212 " + expr + ") / s"};
  }
  return {expr, calc};
}

// The corner boxes in fractions of the plot's side, tried in this order;
// the first with the fewest points wins.
constexpr TCorner kCorners[] = {TCorner::TopLeft, TCorner::BottomRight, TCorner::TopRight, TCorner::BottomLeft};

// The colour of the lines and bands: their set's when other sets' points
// are drawn beside it, so that the lines show whose they are; else none.
std::optional<TRgb> StatisticsColour(const TFigurePanelInput& panel, const std::vector<TSeriesStyle>& styles) {
  const std::span<const TFigureSeries> of = StatisticsSeries(panel);
  if (of.size() != 1) return std::nullopt;
  const std::size_t index = static_cast<std::size_t>(&of[0] - panel.series.data());
  const bool others = std::any_of(panel.series.begin(), panel.series.end(), [&](const TFigureSeries& series) {
    return &series != &of[0] && std::min(series.expr.size(), series.calc.size()) > 0;
  });
  if (!others) return std::nullopt;
  return styles[index].colour;
}

}  // namespace

TFigure LayoutPanel(const TFigureInput& input, const TFigurePanelInput& panel, const TBox& cell, const TRanges& ranges,
                    const TTextMeasure& measure, const TPanelLegend& options) {
  const TTextMeasure& nominal = NominalMeasure();
  const TFigureKind kind = input.kind;
  TFigure figure;
  figure.width = input.width;
  figure.height = input.height;
  figure.kind = kind;
  const double u = std::min(cell.width, cell.height) / kFigureBaseSize;
  figure.unit = u;
  figure.tick_length = kTickLength * u;
  figure.frame_width = 0.8 * u;
  figure.line_width = 1.2 * u;
  figure.dash = {5 * u, 3 * u};
  figure.point_radius = 2.4 * u;

  figure.lo = ranges.lo, figure.hi = ranges.hi;
  figure.y_lo = ranges.y_lo, figure.y_hi = ranges.y_hi;
  std::string x_offset, y_offset;
  figure.ticks = NiceTicks(ranges.lo, ranges.hi, input.separator, &x_offset);
  figure.y_ticks = NiceTicks(ranges.y_lo, ranges.y_hi, input.separator, &y_offset);
  const std::size_t pairs = PairCount(panel);
  const bool dense = pairs > kDensityThreshold;

  // The sets' styles and the legend's texts.
  const bool with_sets = panel.series.size() > 1 || (panel.series.size() == 1 && !panel.series[0].name.empty());
  TLegend& legend = figure.legend;
  if (with_sets) {
    for (std::size_t i = 0; i < panel.series.size(); ++i) {
      const TFigureSeries& series = panel.series[i];
      figure.series.push_back(
          {DrawnName(series.name), kSetColours[i % std::size(kSetColours)], kSetMarkers[i % std::size(kSetMarkers)]});
      legend.series_keys.push_back(DrawnName(series.name) +
                                   " (n = " + std::to_string(std::min(series.expr.size(), series.calc.size())) + ")");
    }
    figure.style.statistics = StatisticsColour(panel, figure.series);
  }
  TFigureInput texts_of;
  texts_of.legend = panel.legend;
  texts_of.rmse = panel.rmse;
  texts_of.separator = input.separator;
  const std::vector<std::string> statistics = LegendTexts(texts_of);
  if (with_sets && !panel.statistics_of.empty() && !statistics.empty()) {
    legend.entries.push_back(SplitEntry("statistics of " + DrawnName(panel.statistics_of)));
  }
  for (const std::string& text : statistics) legend.entries.push_back(SplitEntry(AsUtf8(text)));
  if (!options.line_keys_apart) legend.line_keys = PanelLineKeys(kind, panel, input.separator);
  SizeLegend(legend, u);
  double nominal_label = 0;
  const TBox estimate = LegendSize(legend, nominal, nominal_label);

  // Margins: the y tick labels and axis title on the left, the x ones below,
  // the title above, the colour key on the right in the density form, and
  // the legend right of everything when no corner is free of points.
  double label_width = 0, y_label_width = 0;
  for (const TTick& tick : figure.ticks)
    label_width = std::max(label_width, nominal.Advance(tick.label, kTickLabelSize * u, false));
  for (const TTick& tick : figure.y_ticks)
    y_label_width = std::max(y_label_width, nominal.Advance(tick.label, kTickLabelSize * u, false));
  // The key's labels are powers of ten up to the fullest bin: no more digits
  // than the count of pairs.
  const double key_label_width = nominal.Advance(std::to_string(pairs), kKeyLabelSize * u, false);
  const double axis_title_depth = kAscent * kAxisTitleSize * u;
  const double left = kEdge * u + axis_title_depth + 2 * kGap * u + y_label_width + kGap * u + figure.tick_length;
  const double bottom =
      figure.tick_length + kGap * u + kCapHeight * kTickLabelSize * u + 2.5 * kGap * u + axis_title_depth + kEdge * u;
  const double top = 36 * u;
  const double density_extent =
      4 * kGap * u + kKeyWidth * u + (kTickLength + 3) * u + key_label_width + 2 * kGap * u + axis_title_depth;
  const double right = dense ? density_extent + kEdge * u : 5 * kGap * u;
  // The plot area left by the margins: a square in a parity plot, whose
  // axes share one range.
  const auto plot_for = [&](double right_margin) {
    const double width = std::max(1.0, cell.width - left - right_margin);
    const double height = std::max(1.0, cell.height - top - bottom);
    if (kind != TFigureKind::Parity) return TXY{width, height};
    return TXY{std::min(width, height), std::min(width, height)};
  };

  // The points under each corner's box, in fractions of the plot area (a
  // marker reaching under the box counts).
  TXY area = plot_for(right);
  std::size_t under[std::size(kCorners)] = {};
  {
    const double w = (kEdge * u + estimate.width + figure.point_radius) / area.x;
    const double h = (kEdge * u + estimate.height + figure.point_radius) / area.y;
    const TMapping unit_map({0, 0, 1, 1}, ranges.lo, ranges.hi, ranges.y_lo, ranges.y_hi);
    for (const TFigureSeries& series : panel.series) {
      for (std::size_t i = 0; i < series.expr.size() && i < series.calc.size(); ++i) {
        const Ext fx = unit_map.FractionX(XOf(kind, series.expr[i], series.calc[i]));
        const Ext fy = unit_map.FractionY(YOf(kind, series.expr[i], series.calc[i]));
        if (!std::isfinite(fx) || !std::isfinite(fy)) continue;
        const bool at_left = fx <= w, at_right = fx >= 1 - w, at_top = fy >= 1 - h, at_bottom = fy <= h;
        under[0] += at_left && at_top;
        under[1] += at_right && at_bottom;
        under[2] += at_right && at_top;
        under[3] += at_left && at_bottom;
      }
    }
  }
  std::size_t fewest = 0;
  for (std::size_t c = 1; c < std::size(kCorners); ++c) {
    if (under[c] < under[fewest]) fewest = c;
  }
  legend.corner = under[fewest] == 0 && !options.forced ? kCorners[fewest] : TCorner::Outside;
  double used_right = right;
  if (legend.corner == TCorner::Outside) {
    // Room for the box as drawn, however wide its fonts make it.
    double measured_label = 0;
    const double width = std::max({estimate.width, LegendSize(legend, measure, measured_label).width, options.width});
    used_right = right + width + 3 * kGap * u;
    area = plot_for(used_right);
  }
  // The plot and what lies right of it, centred in the cell.
  figure.plot = {cell.left + left + (cell.width - left - used_right - area.x) / 2,
                 cell.top + top + (cell.height - top - bottom - area.y) / 2, area.x, area.y};
  const TBox& plot = figure.plot;
  const TMapping map(plot, ranges.lo, ranges.hi, ranges.y_lo, ranges.y_hi);

  // Title and axis titles.
  const TAxisTitles titles = AxisTitles(input, panel);
  const double middle_x = plot.left + plot.width / 2;
  TText title{DrawnName(panel.title), {middle_x, plot.top - 14 * u}, kTitleSize * u, TAlign::Center, false, true};
  // Centred on the plot, within the cell.
  title.max_width = 2 * std::min(middle_x - cell.left, cell.Right() - middle_x) - 2 * kEdge * u;
  figure.texts.push_back(title);
  const double x_label_baseline = plot.Bottom() + figure.tick_length + kGap * u + kCapHeight * kTickLabelSize * u;
  TText x_title{titles.x + (x_offset.empty() ? "" : " " + x_offset),
                {middle_x, x_label_baseline + 2.5 * kGap * u + axis_title_depth},
                kAxisTitleSize * u,
                TAlign::Center};
  x_title.max_width = plot.width;
  figure.texts.push_back(x_title);
  const double y_label_right = plot.left - figure.tick_length - kGap * u;
  TText y_title{titles.y + (y_offset.empty() ? "" : " " + y_offset),
                {y_label_right - y_label_width - 2 * kGap * u, plot.top + plot.height / 2},
                kAxisTitleSize * u,
                TAlign::Center,
                true};
  y_title.max_width = plot.height;
  figure.texts.push_back(y_title);
  for (TTick& tick : figure.ticks) tick.offset *= plot.width;
  for (TTick& tick : figure.y_ticks) tick.offset *= plot.height;
  // Labels too wide for the spacing of the ticks along the horizontal axis
  // go on every second tick there, counted from the first.
  const double spacing = figure.ticks.size() > 1 ? figure.ticks[1].offset - figure.ticks[0].offset : plot.width;
  const std::size_t every = label_width + 2 * kGap * u > spacing ? 2 : 1;
  for (std::size_t i = 0; i < figure.ticks.size(); i += every) {
    const TTick& tick = figure.ticks[i];
    figure.texts.push_back(
        {tick.label, {plot.left + tick.offset, x_label_baseline}, kTickLabelSize * u, TAlign::Center});
  }
  for (const TTick& tick : figure.y_ticks) {
    figure.texts.push_back({tick.label,
                            {y_label_right, plot.Bottom() - tick.offset + kCapHeight * kTickLabelSize * u / 2},
                            kTickLabelSize * u,
                            TAlign::Right});
  }

  // The reference lines.
  if (kind == TFigureKind::Parity) {
    figure.identity = {{plot.left, plot.Bottom()}, {plot.Right(), plot.top}};
    figure.least_squares = LeastSquaresSegment(panel, ranges.lo, ranges.hi, map);
  } else {
    const std::vector<Ext> levels = ReferenceLevels(kind, panel);
    const auto across = [&](Ext level) { return TSegment{{plot.left, map.Y(level)}, {plot.Right(), map.Y(level)}}; };
    figure.identity = across(levels.empty() ? 0 : levels[0]);
    for (std::size_t i = 1; i < levels.size(); ++i) figure.limits.push_back(across(levels[i]));
    if (kind == TFigureKind::BlandAltman) {
      for (const auto& [lower, upper] : panel.bands) {
        if (!std::isfinite(lower) || !std::isfinite(upper)) continue;
        const double top_y = map.Y(std::max(lower, upper)), bottom_y = map.Y(std::min(lower, upper));
        figure.bands.push_back({plot.left, top_y, plot.width, bottom_y - top_y});
      }
    }
    // A Williams plot's warning leverage, dashed from bottom to top.
    if (kind == TFigureKind::Williams && panel.warning_leverage && std::isfinite(*panel.warning_leverage)) {
      const double x = map.X(*panel.warning_leverage);
      figure.limits.push_back({{x, plot.Bottom()}, {x, plot.top}});
    }
  }

  // The points or the bins.
  std::vector<std::int32_t> counts;
  if (dense) {
    counts.assign(static_cast<std::size_t>(kDensityBins) * kDensityBins, 0);
  } else {
    figure.points.reserve(pairs);
  }
  for (std::size_t s = 0; s < panel.series.size(); ++s) {
    const TFigureSeries& series = panel.series[s];
    for (std::size_t i = 0; i < series.expr.size() && i < series.calc.size(); ++i) {
      const Ext x = XOf(kind, series.expr[i], series.calc[i]), y = YOf(kind, series.expr[i], series.calc[i]);
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      if (!dense) {
        figure.points.push_back(map.At(x, y));
        if (with_sets) figure.point_series.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(s, 255)));
        continue;
      }
      const auto bin = [](Ext fraction) {
        return std::clamp(static_cast<int>(std::floor(fraction * kDensityBins)), 0, kDensityBins - 1);
      };
      ++counts[static_cast<std::size_t>(bin(map.FractionY(y))) * kDensityBins + bin(map.FractionX(x))];
    }
  }
  const bool drawn_bins = dense && std::any_of(counts.begin(), counts.end(), [](std::int32_t c) { return c > 0; });
  if (drawn_bins) AddDensity(figure, counts, key_label_width);

  switch (legend.corner) {
    case TCorner::TopLeft:
      legend.anchor = {plot.left + kEdge * u, plot.top + kEdge * u};
      break;
    case TCorner::BottomRight:
      legend.anchor = {plot.Right() - kEdge * u, plot.Bottom() - kEdge * u};
      break;
    case TCorner::TopRight:
      legend.anchor = {plot.Right() - kEdge * u, plot.top + kEdge * u};
      break;
    case TCorner::BottomLeft:
      legend.anchor = {plot.left + kEdge * u, plot.Bottom() - kEdge * u};
      break;
    case TCorner::Outside:
      legend.anchor = {plot.Right() + (dense ? density_extent : 0) + 3 * kGap * u, plot.top};
      break;
  }
  PlaceLegend(legend, measure);
  if (kind == TFigureKind::Williams) {
    const TBox* over = legend.corner == TCorner::Outside ? nullptr : &legend.box;
    figure.labels = WilliamsLabels(panel, plot, map, over, u, figure.point_radius, measure);
  }
  for (TText& text : figure.texts) {
    if (!text.text.empty()) text.advance = measure.Advance(text.text, text.size, text.bold);
  }
  return figure;
}

}  // namespace velmora::layout
