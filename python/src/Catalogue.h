#pragma once
// The catalogue's help texts for the package's docstrings.

#include <pybind11/pybind11.h>

namespace velmora::python {

void BindCatalogue(pybind11::module_& module);

}  // namespace velmora::python
