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

// The rows of report(expr, calc, train, nan=...) and, given a level, its
// intervals: the cell is made again from the same columns and seed, so its
// numbers are the report's.
py::list ReportRows(py::handle expr, py::handle calc, py::handle train, const std::string& nan,
                    std::optional<double> level, std::int64_t resamples, std::uint64_t seed,
                    const std::string& method) {
  std::optional<TBootstrapOptions> options;
  if (level) options = BootstrapOptionsOf(*level, resamples, seed, method);
  const TNanRule rule = NanRuleOf(nan);
  const TPairColumns pairs = PairColumnsOf(expr, calc, rule);
  std::optional<TColumn> training;
  if (!train.is_none()) training = FiniteColumnOf(train, "train", rule, nullptr);
  TStudyCell cell;
  {
    const py::gil_scoped_release released;
    const auto training_values = training ? std::optional<std::span<const double>>(training->values) : std::nullopt;
    cell.agreement = Analyse(pairs.expr.values, pairs.calc.values, TNumbers::WindowAndExact);
    cell.report = ExternalValidationReport(pairs.expr.values, pairs.calc.values, training_values);
    if (options) {
      cell.intervals = BootstrapIntervals(pairs.expr.values, pairs.calc.values, training_values, *options);
      cell.agreement_intervals = AgreementIntervals(pairs.expr.values, pairs.calc.values, *level);
    }
  }
  return LongRecords(cell, present::TPlaceRows{.line = false, .id = false});
}

}  // namespace

py::list LongRecords(const TStudyCell& cell, present::TPlaceRows places) {
  py::list records;
  for (const present::TLongRow& row : present::LongRows(cell, places)) {
    records.append(py::make_tuple(row.value_name, ValueOf(row.value), BoundOf(row.lower), BoundOf(row.upper)));
  }
  return records;
}

void BindLongTable(py::module_& module) {
  module.def("report_rows", &ReportRows, py::arg("expr"), py::arg("calc"), py::arg("train"), py::arg("nan"),
             py::arg("level"), py::arg("resamples"), py::arg("seed"), py::arg("method"));
}

}  // namespace velmora::python
