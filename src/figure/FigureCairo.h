#pragma once
// The --figure output: lays the figure out with the widths of the fonts it is
// drawn in (Pango), and draws it with Cairo into SVG, PDF or PNG bytes in
// memory.

#include <string>
#include <string_view>

#include "Figure.h"
#include "FigureFormat.h"

namespace velmora {

// Renders the figure of `input`; the bytes of the whole file, or the failure
// message in `problem`. Linked into the figure module (and the tests);
// velmora-stats reaches it through FigureLoader.h.
TRendered RenderFigure(const TFigureInput& input, TFigureFormat format, const std::string& pdf_date);

// The layout that RenderFigure draws, with the widths of its fonts.
TFigurePage LayoutFigureWithFonts(const TFigureInput& input);

// How a text is drawn in the figure's fonts: its width, the characters no
// installed font has, and whether it was shortened to `max_width`.
struct TDrawnText {
  double width = 0;
  int missing_glyphs = 0;
  bool ellipsized = false;
};
TDrawnText DrawnText(std::string_view text, double size, bool bold, double max_width = 0);

}  // namespace velmora
