#pragma once
// The long table's rows of a cell or a study as Python records, and their
// wide form (velmora.Report.to_frame(), velmora.Evaluation.to_frame()).

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <vector>

#include "LongTable.h"
#include "study/Study.h"

namespace velmora::python {

// The cell's rows as tuples (value_name, value, lower, upper, text,
// reference): a value or bound None or a float, a text None or a str.
pybind11::list LongRecords(const TStudyCell& cell, present::TPlaceRows places);

// Every cell's rows and the comparison's, as tuples (model, set, value_name,
// value, lower, upper, text, reference); set None without a set column.
pybind11::list StudyLongRecords(const TStudy& study, present::TPlaceRows places);

// The rows in wide form: {"columns": the value columns, "words": whether each
// holds words, "rows": tuples (file, model, set, reference, *fields)}.
pybind11::dict WideRecords(std::vector<present::TLongRow> rows, const std::optional<std::string>& file);

}  // namespace velmora::python
