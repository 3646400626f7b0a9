#pragma once
// velmora.figure's renderer: the parity figure drawn by the figure module
// that ships beside this extension, and files written once complete.

#include <pybind11/pybind11.h>

#include <string>

#include "Figure.h"
#include "FigureFormat.h"

namespace velmora::python {

// The figure module beside this extension (the interpreter is the running
// program, so the extension's own file gives the folder).
std::string FigureModulePath();

// The figure of `input` through that module; the caller may release the GIL.
TRendered RenderBesideExtension(const TFigureInput& input, TFigureFormat format);

void BindFigure(pybind11::module_& module);

}  // namespace velmora::python
