#pragma once
// The figure renderer as velmora-stats uses it: Cairo and the libraries it
// pulls in are loaded, from the module installed beside the program, only
// when a run asks for a figure; every other run starts without them. The
// module states the version of its entry, and only a module of this
// program's version is used.

#include <string>

#include "Figure.h"
#include "FigureFormat.h"

namespace velmora {

// The module's entry points, by the names they export. The render entry
// passes the layout's C++ types, so the version (VELMORA_FIGURE_MODULE_VERSION
// of the build) changes with them and with the entry's arguments.
using TRenderFigureEntry = void (*)(const TFigureInput* input, int format, const std::string* pdf_date,
                                    TRendered* rendered);
using TFigureModuleVersionEntry = int (*)();
inline constexpr const char* kRenderFigureEntry = "VelmoraRenderFigure";
inline constexpr const char* kFigureModuleVersionEntry = "VelmoraFigureModuleVersion";
inline constexpr int kFigureModuleVersion = VELMORA_FIGURE_MODULE_VERSION;

// Lays out and renders the figure of `input` through the module; a module
// that cannot be loaded or is of another version is the output's failure.
TRendered RenderFigureInModule(const TFigureInput& input, TFigureFormat format, const std::string& pdf_date);

// The same through the module at `path`, loaded for this call alone: for the
// tests of the loader.
TRendered RenderFigureInModuleAt(const std::string& path, const TFigureInput& input, TFigureFormat format,
                                 const std::string& pdf_date);

}  // namespace velmora
