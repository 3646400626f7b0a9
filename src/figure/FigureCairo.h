#pragma once
// The --figure output: draws the figure's layout with Cairo into SVG, PDF or
// PNG bytes in memory.

#include <string>

#include "Figure.h"
#include "FigureFormat.h"

namespace velmora {

// Renders `figure`; the bytes of the whole file, or the failure message in
// `problem`. Linked into the figure module (and the tests); velmora-stats
// reaches it through FigureModule.h.
TRendered RenderFigure(const TFigure& figure, TFigureFormat format, const std::string& pdf_date);

}  // namespace velmora
