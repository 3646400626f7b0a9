#pragma once
// The density form of a panel with many pairs: its square bins coloured on a
// logarithmic scale, and the colour key beside the plot.

#include <cstdint>
#include <vector>

#include "Figure.h"

namespace velmora::layout {

// The bins of `counts` (kDensityBins², bottom row first) over the plot, the
// key and its labels, whose widest is `key_label_width`.
void AddDensity(TFigure& figure, const std::vector<std::int32_t>& counts, double key_label_width);

}  // namespace velmora::layout
