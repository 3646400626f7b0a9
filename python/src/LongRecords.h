#pragma once
// The long table's rows of a cell as Python records, and the binding of a
// report's rows (velmora.Report.to_frame()).

#include <pybind11/pybind11.h>

#include "LongTable.h"
#include "study/Study.h"

namespace velmora::python {

// The cell's rows as tuples (value_name, value, lower, upper): a value is
// None, an int, a float or a str, a bound None or a float.
pybind11::list LongRecords(const TStudyCell& cell, present::TPlaceRows places);

}  // namespace velmora::python
