#pragma once
// velmora.figure's renderer: the parity figure drawn by the figure module
// that ships beside this extension, and files written once complete.

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "Figure.h"
#include "FigureComposition.h"
#include "FigureFormat.h"

namespace velmora::python {

// The figure module beside this extension (the interpreter is the running
// program, so the extension's own file gives the folder).
std::string FigureModulePath();

// The figure of `input` through that module; the caller may release the GIL.
TRendered RenderBesideExtension(const TFigureInput& input, TFigureFormat format);

// The figure module's drawing without the interpreter's lock.
TRendered RenderReleased(const TFigureInput& input, TFigureFormat format);

// How velmora.figure's arguments ask a figure to be drawn; ValueError for
// one out of range.
TFigureDrawing DrawingOf(const std::string& format_text, const std::string& kind_text, std::optional<int> width,
                         std::optional<int> height, std::optional<double> level, const std::string& separator);

void BindFigure(pybind11::module_& module);

}  // namespace velmora::python
