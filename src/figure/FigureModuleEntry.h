#pragma once
// The figure module's entry points, by the names it exports, and the version
// of their types that the module states and its loader checks.

#include <string>

#include "Figure.h"
#include "FigureFormat.h"

namespace velmora {

// The render entry passes the layout's C++ types, so the version
// (VELMORA_FIGURE_MODULE_VERSION of the build) changes with them and with
// the entry's arguments.
using TRenderFigureEntry = void (*)(const TFigureInput* input, int format, const std::string* pdf_date,
                                    TRendered* rendered);
using TFigureModuleVersionEntry = int (*)();
inline constexpr const char* kRenderFigureEntry = "VelmoraRenderFigure";
inline constexpr const char* kFigureModuleVersionEntry = "VelmoraFigureModuleVersion";
inline constexpr int kFigureModuleVersion = VELMORA_FIGURE_MODULE_VERSION;

}  // namespace velmora
