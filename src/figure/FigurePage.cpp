// The figure's page: one range on each axis for every panel, the grid of
// panels that fits the page under its title, every panel's legend beside
// its plot when any must be, and the keys of the lines in a free cell.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Figure.h"
#include "FigureLegend.h"
#include "FigureMetrics.h"
#include "FigurePanel.h"
#include "FigureScales.h"

namespace velmora {

namespace {

using namespace layout;

// The one model's sets of a panel, however the input gave them.
std::vector<TFigurePanelInput> PanelsOf(const TFigureInput& input) {
  if (!input.panels.empty()) return input.panels;
  TFigurePanelInput panel;
  panel.title = input.title;
  panel.series.push_back({"", input.expr, input.calc});
  panel.legend = input.legend;
  panel.rmse = input.rmse;
  panel.bands = input.bands;
  panel.band_level = input.band_level;
  return {panel};
}

// The height of the title strip above a grid, and the unit of its lengths.
double StripUnit(double width, double height, const TGrid& grid) {
  return std::min(width / grid.columns, height / grid.rows) / kFigureBaseSize;
}
double TitleStrip(double width, double height, const TGrid& grid) { return 26 * StripUnit(width, height, grid); }

// The keys of the lines of `first`'s kind and bands, drawn as its panel
// draws them, centred in the free `cell`.
TFigure LineKeysLegend(const TFigureInput& input, const TFigurePanelInput& first, const TFigure& drawn,
                       const TBox& cell, const TTextMeasure& measure) {
  TFigure key;
  key.width = input.width;
  key.height = input.height;
  key.kind = input.kind;
  key.unit = drawn.unit;
  key.line_width = drawn.line_width;
  key.dash = drawn.dash;
  key.point_radius = drawn.point_radius;
  key.style = drawn.style;
  TLegend& legend = key.legend;
  legend.line_keys = PanelLineKeys(input.kind, first, input.separator);
  SizeLegend(legend, drawn.unit);
  double label = 0;
  const TBox box = LegendSize(legend, measure, label);
  legend.corner = TCorner::TopLeft;
  legend.anchor = {cell.left + (cell.width - box.width) / 2, cell.top + (cell.height - box.height) / 2};
  PlaceLegend(legend, measure);
  return key;
}

}  // namespace

TGrid GridOf(std::size_t panels) {
  const int count = static_cast<int>(std::max<std::size_t>(panels, 1));
  TGrid best{count, 1};
  int best_empty = -1;
  for (int rows = 1; rows <= count; ++rows) {
    const int columns = (count + rows - 1) / rows;
    if (columns < rows) break;
    if (columns > 2 * rows + 1) continue;
    const int empty = rows * columns - count;
    if (best_empty < 0 || empty < best_empty) best = {columns, rows}, best_empty = empty;
  }
  return best;
}

TGrid GridFor(std::size_t panels, double width, double height, TFigureKind kind) {
  const int count = static_cast<int>(std::max<std::size_t>(panels, 1));
  const double aspect = kind == TFigureKind::Parity ? 1.0 : kWidePanelAspect;
  TGrid best;
  double best_width = -1;
  int best_empty = 0;
  for (int rows = 1; rows <= count; ++rows) {
    const int columns = (count + rows - 1) / rows;
    // Fewer columns of as many rows would leave a whole row empty.
    if (rows > 1 && (rows - 1) * columns >= count) continue;
    const TGrid grid{columns, rows};
    const double strip = count > 1 ? TitleStrip(width, height, grid) : 0;
    const double fits = std::min(width / columns, aspect * (height - strip) / rows);
    const int empty = rows * columns - count;
    const bool wider = fits > best_width * (1 + 1e-9);
    const bool as_wide = !wider && fits >= best_width * (1 - 1e-9);
    if (wider || (as_wide && empty < best_empty)) best = grid, best_width = fits, best_empty = empty;
  }
  return best;
}

std::pair<int, int> DefaultFigureExtent(std::size_t panels, TFigureKind kind, int side) {
  const TGrid grid = GridOf(panels);
  const int width = kind == TFigureKind::Parity ? side : static_cast<int>(std::lround(kWidePanelAspect * side));
  return {width * grid.columns, side * grid.rows};
}

TFigurePage LayoutFigurePage(const TFigureInput& input, const TTextMeasure& measure) {
  const std::vector<TFigurePanelInput> panels = PanelsOf(input);
  TFigurePage page;
  page.width = input.width;
  page.height = input.height;

  // One range on each axis for every panel.
  TRange x, y;
  for (const TFigurePanelInput& panel : panels) {
    TRange px, py;
    AddRanges(input.kind, panel, px, py);
    x.Add(px);
    y.Add(py);
  }
  TRanges ranges;
  Widen(x, ranges.lo, ranges.hi);
  Widen(y, ranges.y_lo, ranges.y_hi);

  if (panels.size() == 1) {
    page.panels.push_back(LayoutPanel(input, panels[0], {0, 0, input.width, input.height}, ranges, measure));
    return page;
  }
  // Several models: the file's name above a grid of panels.
  const TGrid grid = GridFor(panels.size(), input.width, input.height, input.kind);
  const double strip_unit = StripUnit(input.width, input.height, grid);
  const double strip = TitleStrip(input.width, input.height, grid);
  const double cell_width = input.width / grid.columns;
  const double cell_height = std::max(1.0, (input.height - strip) / grid.rows);
  TText title{DrawnName(input.title),
              {input.width / 2, strip - 6 * strip_unit},
              kTitleSize * 1.1 * strip_unit,
              TAlign::Center,
              false,
              true};
  title.max_width = input.width - 2 * kEdge * strip_unit;
  if (!title.text.empty()) title.advance = measure.Advance(title.text, title.size, true);
  page.texts.push_back(title);
  const auto cell_at = [&](std::size_t i) {
    const int column = static_cast<int>(i) % grid.columns, row = static_cast<int>(i) / grid.columns;
    return TBox{column * cell_width, strip + row * cell_height, cell_width, cell_height};
  };
  // A cell without a panel holds the keys of the lines, once.
  TPanelLegend options;
  options.line_keys_apart = static_cast<std::size_t>(grid.columns) * grid.rows > panels.size();
  const auto layout = [&]() {
    page.panels.clear();
    for (std::size_t i = 0; i < panels.size(); ++i) {
      page.panels.push_back(LayoutPanel(input, panels[i], cell_at(i), ranges, measure, options));
    }
  };
  layout();
  // Panels of one size: when any legend must go beside its plot, all do,
  // each with the room of the widest.
  for (const TFigure& panel : page.panels) {
    options.forced = options.forced || panel.legend.corner == TCorner::Outside;
    options.width = std::max(options.width, panel.legend.box.width);
  }
  if (options.forced) layout();
  if (options.line_keys_apart) {
    page.key = LineKeysLegend(input, panels[0], page.panels[0], cell_at(panels.size()), measure);
  }
  return page;
}

TFigure LayoutFigure(const TFigureInput& input, const TTextMeasure& measure) {
  return LayoutFigurePage(input, measure).panels.front();
}

}  // namespace velmora
