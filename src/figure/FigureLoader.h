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

// Lays out and renders the figure of `input` through the module; a module
// that cannot be loaded or is of another version is the output's failure.
TRendered RenderFigureInModule(const TFigureInput& input, TFigureFormat format, const std::string& pdf_date);

// The same through the module at `path`, loaded for this call alone: for the
// tests of the loader and for the Python module, which ships the module
// beside itself.
TRendered RenderFigureInModuleAt(const std::string& path, const TFigureInput& input, TFigureFormat format,
                                 const std::string& pdf_date);

}  // namespace velmora
