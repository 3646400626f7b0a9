#pragma once
// velmora.read's reader: a data file, table or workbook read exactly as
// velmora-stats reads it, its columns handed to Python as numpy arrays
// (array.array without numpy).

#include <pybind11/pybind11.h>

namespace velmora::python {

void BindRead(pybind11::module_& module);

}  // namespace velmora::python
