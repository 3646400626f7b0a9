#pragma once
// The analysis values as Python objects: the agreement, the report and a
// study's cells, built from the core's values; velmora/__init__.py wraps
// them in its classes.

#include <pybind11/pybind11.h>

#include "analysis/Agreement.h"
#include "report/Report.h"

namespace velmora::python {

// The agreement's count, ranges, exact values, the window's result texts
// with `separator` and, where the window stops, its stage and message.
pybind11::dict AgreementDict(const TAgreement& agreement, char separator);

// The report's entries in the outputs' order as (name, value, reason) with
// the reason's sentence where a value is undefined, and its criteria;
// `training_set` for the report of a study's training set.
pybind11::dict ReportDict(const TReport& report, bool training_set);

void BindValues(pybind11::module_& module);

}  // namespace velmora::python
