// The long table for Python: each cell's rows from the page library's one
// producer, and a report's rows made from its columns as report() takes them.

#include <pybind11/stl.h>

#include <optional>
#include <span>
#include <string>

#include "Columns.h"
#include "Intervals.h"
#include "LongRecords.h"
#include "analysis/Analysis.h"
#include "report/Report.h"
#include "resample/Intervals.h"

namespace py = pybind11;

namespace velmora::python {

namespace {

py::object ValueOf(const present::TLongValue& value) {
  if (const auto* count = std::get_if<std::int64_t>(&value)) return py::int_(*count);
  if (const auto* number = std::get_if<double>(&value)) return py::float_(*number);
  if (const auto* word = std::get_if<std::string>(&value)) return py::str(*word);
  return py::none();
}

py::object BoundOf(const std::optional<double>& bound) { return bound ? py::object(py::float_(*bound)) : py::none(); }

}  // namespace

py::list LongRecords(const TStudyCell& cell, present::TPlaceRows places) {
  py::list records;
  for (const present::TLongRow& row : present::LongRows(cell, places)) {
    records.append(py::make_tuple(row.value_name, ValueOf(row.value), BoundOf(row.lower), BoundOf(row.upper)));
  }
  return records;
}

}  // namespace velmora::python
