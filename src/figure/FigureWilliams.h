#pragma once
// A Williams plot's labels: the ids of the rows outside its limits, the
// farthest first, each beside its point where it covers no other label, no
// labelled point and not the legend.

#include <vector>

#include "Figure.h"
#include "FigureScales.h"

namespace velmora::layout {

// How far a row lies out: the larger of |residual| / limit and leverage / h*
// (the residual's alone without h*); above 1 outside the limits.
Ext WilliamsExcess(const TFigurePanelInput& panel, double leverage, double residual);

// The labels of `panel`'s rows outside its limits, at most
// kMaxWilliamsLabels, the farthest first (rows as far in input order); a row
// whose label fits nowhere in the plot is left unlabelled. `avoid` is the
// legend's box when it lies over the plot.
std::vector<TText> WilliamsLabels(const TFigurePanelInput& panel, const TBox& plot, const TMapping& map,
                                  const TBox* avoid, double u, double point_radius, const TTextMeasure& measure);

}  // namespace velmora::layout
