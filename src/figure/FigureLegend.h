#pragma once
// The figure's legend: its entries split at their "=", the keys of its
// lines, and its box and lines measured and placed in their corner.

#include <string>
#include <vector>

#include "Figure.h"

namespace velmora::layout {

// A legend text split at its "=" into a label and a value ("= 0.8071").
TLegendEntry SplitEntry(const std::string& text);

// The keys of the kind's lines: the solid one, then the dashed one(s).
std::vector<std::string> LineKeys(TFigureKind kind);

// The keys of a panel's lines: the kind's, then a Bland-Altman plot's bands
// at their level ("95 % confidence intervals").
std::vector<std::string> PanelLineKeys(TFigureKind kind, const TFigurePanelInput& panel, char separator);

// The legend's font size, line height, padding, gap and sample length at
// the unit `u`.
void SizeLegend(TLegend& legend, double u);

// The legend's box at (0, 0) by the widths `measure` gives its texts, and the
// width of its label column.
TBox LegendSize(const TLegend& legend, const TTextMeasure& measure, double& label_width);

// The measured box in its corner, and its lines: each line's capitals sit in
// the middle of its slot.
void PlaceLegend(TLegend& legend, const TTextMeasure& measure);

}  // namespace velmora::layout
