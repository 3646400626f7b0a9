// The entry points of the figure module, the shared object velmora-stats
// loads for --figure: its version, and the Cairo renderer behind one C-named
// function.

#include "FigureModuleEntry.h"

#include "FigureCairo.h"

extern "C" [[gnu::visibility("default")]] int VelmoraFigureModuleVersion() { return velmora::kFigureModuleVersion; }

extern "C" [[gnu::visibility("default")]] void VelmoraRenderFigure(const velmora::TFigureInput* input, int format,
                                                                   const std::string* pdf_date,
                                                                   velmora::TRendered* rendered) {
  *rendered = velmora::RenderFigure(*input, static_cast<velmora::TFigureFormat>(format), *pdf_date);
}
