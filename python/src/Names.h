#pragma once
// The core's rules for names, bound: a set label's fold and the models a
// calc argument names among a table's columns.

#include <pybind11/pybind11.h>

namespace velmora::python {

void BindNames(pybind11::module_& module);

}  // namespace velmora::python
