#pragma once
// One panel of the figure in its cell of the page: margins, the plot area
// (square in a parity plot), titles, ticks, the reference lines, the points or bins, and the
// legend in the corner with the fewest points.

#include "Figure.h"
#include "numeric/Checked.h"

namespace velmora::layout {

// The shared ranges of every panel, widened.
struct TRanges {
  Ext lo = 0, hi = 0, y_lo = 0, y_hi = 0;
};

// A panel's legend in a grid whose panels must match: beside the plot
// (`forced`) with room for the widest of them, and without the line keys
// when the page draws them once in a free cell.
struct TPanelLegend {
  bool forced = false;
  double width = 0;
  bool line_keys_apart = false;
};

// The panel of `panel` in `cell` on the shared `ranges`, every drawn text
// measured with `measure`. A parity plot is square; the other kinds' plots
// take the cell's width and height less the margins.
TFigure LayoutPanel(const TFigureInput& input, const TFigurePanelInput& panel, const TBox& cell, const TRanges& ranges,
                    const TTextMeasure& measure, const TPanelLegend& options = {});

}  // namespace velmora::layout
