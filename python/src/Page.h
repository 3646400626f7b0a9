#pragma once
// The notebook view of a report: the validation page's fragment of one
// model's values, report and criteria, its parity figure and intervals,
// from the page's one generator.

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>

#include "Study.h"

namespace velmora::python {

// The notebook view of report()'s one cell of `held` (a study of pairs),
// headed by `model`: the page's fragment with its figure and intervals.
std::string ReportFragment(const TPyStudy& held, std::size_t index, const std::string& model);

}  // namespace velmora::python
