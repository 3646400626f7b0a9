#pragma once
// The notebook view of a report: the validation page's fragment of one
// model's values, report and criteria, its parity figure and intervals,
// from the page's one generator.

#include <pybind11/pybind11.h>

namespace velmora::python {

void BindHtml(pybind11::module_& module);

}  // namespace velmora::python
