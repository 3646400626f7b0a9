#pragma once
// One panel of the figure in its cell of the page: margins, the square plot
// area, titles, ticks, the reference lines, the points or bins, and the
// legend in the corner with the fewest points.

#include "Figure.h"
#include "numeric/Checked.h"

namespace velmora::layout {

// The shared ranges of every panel, widened.
struct TRanges {
  Ext lo = 0, hi = 0, y_lo = 0, y_hi = 0;
};

// A panel of a grid whose panels must match: its legend beside the plot,
// with room for the widest of them.
struct TOutsideLegend {
  bool forced = false;
  double width = 0;
};

// The panel of `panel` in `cell` on the shared `ranges`, every drawn text
// measured with `measure`.
TFigure LayoutPanel(const TFigureInput& input, const TFigurePanelInput& panel, const TBox& cell, const TRanges& ranges,
                    const TTextMeasure& measure, const TOutsideLegend& outside = {});

}  // namespace velmora::layout
