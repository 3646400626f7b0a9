#pragma once
// Columns from Python: any one-dimensional sequence of numbers as doubles,
// a float64 contiguous array without a copy; checked for equal lengths and
// finite values, or with NaN pairs dropped. Columns to Python: numpy arrays,
// or array.array where numpy cannot be imported.

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "input/StudyColumns.h"
#include "sets/Labels.h"

namespace velmora::python {

// A column's values, owned by `array` (a numpy array: the caller's own where
// it is already float64 and contiguous), by `view` (the caller's float64
// contiguous buffer, without numpy) or by `kept` (values converted without
// numpy, or the pairs left after NaN pairs were dropped).
struct TColumn {
  pybind11::object array;
  std::optional<pybind11::buffer_info> view;
  std::vector<double> kept;
  std::span<const double> values;
};

// `object` as a column named `name` in messages; a TypeError for what holds
// no numbers, a ValueError for more than one dimension. Values are not
// checked. Without numpy: lists, tuples, other sequences of numbers (None
// as NaN) and buffer-protocol objects (array.array, memoryview) of numbers.
TColumn ColumnOf(pybind11::handle object, const char* name);

// The values as a one-dimensional numpy array that owns them (no copy), or
// an array.array ('d', 'I', 'q') where numpy cannot be imported.
pybind11::object ColumnToPython(std::vector<double>&& values);
pybind11::object ColumnToPython(std::vector<std::uint32_t>&& values);
pybind11::object ColumnToPython(std::vector<std::int64_t>&& values);

// How NaN is taken: as an error naming its index, or by dropping its pair.
enum class TNanRule { Refuse, Skip };
TNanRule NanRuleOf(const std::string& text);

// A study's column of `name`: NaN marks a missing value (refused under
// Refuse), infinities are refused.
std::vector<double> StudyColumnOf(pybind11::handle object, const std::string& name, TNanRule rule);

// expr and calc of the same length with finite values (ValueError naming
// the first bad index otherwise); with Skip the pairs holding a NaN are
// dropped and counted.
struct TPairColumns {
  TColumn expr, calc;
  std::int64_t dropped = 0;
};
TPairColumns PairColumnsOf(pybind11::handle expr, pybind11::handle calc, TNanRule rule);

// One column of finite values (NaN dropped with Skip): a training set.
TColumn FiniteColumnOf(pybind11::handle object, const char* name, TNanRule rule, std::int64_t* dropped);

// A column whose NaN mark missing values (a table's), only infinities
// refused.
TColumn ColumnWithGapsOf(pybind11::handle object, const std::string& name);

// A study's columns: expr and the models, (name, column) pairs, of one
// length with NaN a missing value (refused with Refuse, naming its index),
// and when `labels` is not None each row's set label, the set column named
// `set_name`.
TStudyColumns StudyColumnsOf(pybind11::handle expr, const std::vector<std::pair<std::string, pybind11::object>>& models,
                             pybind11::handle labels, const std::string& set_name, TNanRule rule);

// The labels of each role: the lists given, folded, else the companion's.
TLabelLists LabelListsOf(const std::optional<std::vector<std::string>>& train_labels,
                         const std::optional<std::vector<std::string>>& test_labels);

}  // namespace velmora::python
