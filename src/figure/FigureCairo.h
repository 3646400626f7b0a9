#pragma once
// The --figure output: lays the figure out with the widths of the fonts it is
// drawn in, and draws it with Cairo into SVG, PDF or PNG bytes in memory.

#include <string>

#include "Figure.h"
#include "FigureFormat.h"

namespace velmora {

// Renders the figure of `input`; the bytes of the whole file, or the failure
// message in `problem`. Linked into the figure module (and the tests);
// velmora-stats reaches it through FigureModule.h.
TRendered RenderFigure(const TFigureInput& input, TFigureFormat format, const std::string& pdf_date);

}  // namespace velmora
