// The figure's page: one range on each axis for every panel, the grid of
// panels under the page's title, and every panel's legend beside its plot
// when any must be.

#include <algorithm>
#include <vector>

#include "Figure.h"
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

}  // namespace

TGrid GridOf(std::size_t panels) {
  TGrid grid;
  while (static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.columns) < panels) ++grid.columns;
  grid.rows = static_cast<int>((panels + static_cast<std::size_t>(grid.columns) - 1) / grid.columns);
  grid.rows = std::max(grid.rows, 1);
  return grid;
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
  const TGrid grid = GridOf(panels.size());
  const double strip_unit = std::min(input.width / grid.columns, input.height / grid.rows) / kFigureBaseSize;
  const double strip = 26 * strip_unit;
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
  const auto layout = [&](const TOutsideLegend& outside) {
    page.panels.clear();
    for (std::size_t i = 0; i < panels.size(); ++i) {
      const int column = static_cast<int>(i) % grid.columns, row = static_cast<int>(i) / grid.columns;
      const TBox cell{column * cell_width, strip + row * cell_height, cell_width, cell_height};
      page.panels.push_back(LayoutPanel(input, panels[i], cell, ranges, measure, outside));
    }
  };
  layout({});
  // Panels of one size: when any legend must go beside its plot, all do,
  // each with the room of the widest.
  TOutsideLegend outside;
  for (const TFigure& panel : page.panels) {
    outside.forced = outside.forced || panel.legend.corner == TCorner::Outside;
    outside.width = std::max(outside.width, panel.legend.box.width);
  }
  if (outside.forced) layout(outside);
  return page;
}

TFigure LayoutFigure(const TFigureInput& input, const TTextMeasure& measure) {
  return LayoutFigurePage(input, measure).panels.front();
}

}  // namespace velmora
