#pragma once
// The figure renderer as velmora-stats uses it: Cairo and the libraries it
// pulls in are loaded, from the module installed beside the program, only
// when a run asks for a figure; every other run starts without them.

#include <string>

#include "Figure.h"
#include "FigureFormat.h"

namespace velmora {

// The module's entry point, by the name it exports.
using TRenderFigureEntry = void (*)(const TFigureInput* input, int format, const std::string* pdf_date,
                                    TRendered* rendered);
inline constexpr const char* kRenderFigureEntry = "VelmoraRenderFigure";

// Lays out and renders the figure of `input` through the module; a module
// that cannot be loaded is the output's failure.
TRendered RenderFigureInModule(const TFigureInput& input, TFigureFormat format, const std::string& pdf_date);

}  // namespace velmora
