// The long table for Python: each cell's rows and the study's (with the
// comparison of models) from the page library's one producer, and their wide
// form.

#include <pybind11/stl.h>

#include <optional>
#include <string>

#include "LongRecords.h"
#include "LongTableWide.h"

namespace py = pybind11;

namespace velmora::python {

namespace {

py::object NumberOf(const std::optional<double>& value) { return value ? py::object(py::float_(*value)) : py::none(); }

py::object SetOf(const std::optional<std::string>& set) { return set ? py::object(py::str(*set)) : py::none(); }

py::object TextOf(const std::string& text) { return text.empty() ? py::none() : py::object(py::str(text)); }

}  // namespace

py::list LongRecords(const TStudyCell& cell, present::TPlaceRows places) {
  py::list records;
  for (const present::TLongRow& row : present::CellLongRows(cell, places)) {
    records.append(py::make_tuple(row.value_name, NumberOf(row.value), NumberOf(row.lower), NumberOf(row.upper),
                                  TextOf(row.text), TextOf(row.reference)));
  }
  return records;
}

py::list StudyLongRecords(const TStudy& study, present::TPlaceRows places) {
  py::list records;
  for (const present::TLongRow& row : present::LongRows(study, places)) {
    records.append(py::make_tuple(row.model, SetOf(row.set), row.value_name, NumberOf(row.value), NumberOf(row.lower),
                                  NumberOf(row.upper), TextOf(row.text), TextOf(row.reference)));
  }
  return records;
}

py::dict WideRecords(std::vector<present::TLongRow> rows, const std::optional<std::string>& file) {
  const present::TWideTable table = present::WideTable({{file.value_or(""), std::move(rows)}});
  py::list records;
  for (const present::TWideRow& row : table.rows) {
    py::list record;
    record.append(file ? py::object(py::str(*file)) : py::none());
    record.append(row.model);
    record.append(SetOf(row.set));
    record.append(TextOf(row.reference));
    for (const present::TWideField& field : row.fields) {
      record.append(field.word ? py::object(py::str(*field.word)) : NumberOf(field.number));
    }
    records.append(py::tuple(record));
  }
  py::dict wide;
  wide["columns"] = table.columns;
  wide["words"] = table.words;
  wide["rows"] = records;
  return wide;
}

}  // namespace velmora::python
