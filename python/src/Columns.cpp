#include "Columns.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <memory>

#include "PlainColumns.h"

namespace py = pybind11;

namespace velmora::python {

namespace {

std::string ValueWord(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "inf" : "-inf";
}

[[noreturn]] void NotFinite(const std::string& name, std::size_t index, double value, bool nan_may_skip) {
  std::string message = name + "[" + std::to_string(index) + "] is " + ValueWord(value) + "; values must be finite";
  if (nan_may_skip && std::isnan(value)) message += " (nan=\"skip\" drops the pairs holding NaN)";
  throw py::value_error(message);
}

bool IsNumberKind(char kind) { return kind == 'f' || kind == 'i' || kind == 'u' || kind == 'O'; }

// The vector's values as a numpy array that owns them (no copy), or an
// array.array of type `code` without numpy. The strides are given, so that
// the dtype's item size is not read.
template <typename T>
py::object ColumnOut(std::vector<T>&& values, const char* code) {
  if (!NumpyImportable()) return ArrayModuleColumn(values.data(), values.size() * sizeof(T), code);
  auto* held = new std::vector<T>(std::move(values));
  py::capsule owner(held, [](void* p) { delete static_cast<std::vector<T>*>(p); });
  const auto size = static_cast<py::ssize_t>(held->size());
  return py::array_t<T>({size}, {static_cast<py::ssize_t>(sizeof(T))}, held->data(), owner);
}

}  // namespace

py::object ColumnToPython(std::vector<double>&& values) { return ColumnOut(std::move(values), "d"); }
py::object ColumnToPython(std::vector<std::uint32_t>&& values) { return ColumnOut(std::move(values), "I"); }
py::object ColumnToPython(std::vector<std::int64_t>&& values) { return ColumnOut(std::move(values), "q"); }

TColumn ColumnOf(py::handle object, const char* name) {
  if (!NumpyImportable()) return PlainColumnOf(object, name);
  py::array array = py::array::ensure(object);
  if (!array) throw py::type_error(std::string(name) + " is not a sequence of numbers");
  if (array.ndim() != 1) {
    throw py::value_error(std::string(name) + " has " + std::to_string(array.ndim()) + " dimensions; a column has one");
  }
  if (!IsNumberKind(array.dtype().kind())) {
    throw py::type_error(std::string(name) + " holds " + std::string(py::str(array.dtype())) + ", not numbers");
  }
  using TDoubles = py::array_t<double, py::array::c_style | py::array::forcecast>;
  if (!py::isinstance<TDoubles>(array)) {
    try {
      array = TDoubles(array);
    } catch (py::error_already_set& error) {
      throw py::type_error(std::string(name) + " is not a sequence of numbers: " + std::string(py::str(error.value())));
    }
  }
  TColumn column;
  column.values = {static_cast<const double*>(array.data()), static_cast<std::size_t>(array.size())};
  column.array = std::move(array);
  return column;
}

TNanRule NanRuleOf(const std::string& text) {
  if (text == "raise") return TNanRule::Refuse;
  if (text == "skip") return TNanRule::Skip;
  throw py::value_error("nan must be \"raise\" or \"skip\", not \"" + text + "\"");
}

TPairColumns PairColumnsOf(py::handle expr, py::handle calc, TNanRule rule) {
  TPairColumns pairs{ColumnOf(expr, "expr"), ColumnOf(calc, "calc")};
  const std::span<const double> x = pairs.expr.values, y = pairs.calc.values;
  if (x.size() != y.size()) {
    throw py::value_error("expr has " + std::to_string(x.size()) + " values and calc " + std::to_string(y.size()) +
                          "; they must be pairs");
  }
  const bool skip = rule == TNanRule::Skip;
  std::size_t i = 0;
  for (; i < x.size(); ++i) {
    if (std::isfinite(x[i]) && std::isfinite(y[i])) continue;
    if (!skip || std::isinf(x[i]) || std::isinf(y[i])) {
      if (!std::isfinite(x[i])) NotFinite("expr", i, x[i], true);
      NotFinite("calc", i, y[i], true);
    }
    break;
  }
  if (i == x.size()) return pairs;
  // From the first NaN pair on, the finite pairs are copied.
  std::vector<double> kept_x(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(i));
  std::vector<double> kept_y(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(i));
  for (; i < x.size(); ++i) {
    if (std::isinf(x[i])) NotFinite("expr", i, x[i], true);
    if (std::isinf(y[i])) NotFinite("calc", i, y[i], true);
    if (std::isnan(x[i]) || std::isnan(y[i])) {
      ++pairs.dropped;
      continue;
    }
    kept_x.push_back(x[i]);
    kept_y.push_back(y[i]);
  }
  pairs.expr.kept = std::move(kept_x);
  pairs.calc.kept = std::move(kept_y);
  pairs.expr.values = pairs.expr.kept;
  pairs.calc.values = pairs.calc.kept;
  return pairs;
}

TColumn FiniteColumnOf(py::handle object, const char* name, TNanRule rule, std::int64_t* dropped) {
  TColumn column = ColumnOf(object, name);
  std::vector<double> kept;
  bool copying = false;
  for (std::size_t i = 0; i < column.values.size(); ++i) {
    const double value = column.values[i];
    if (std::isfinite(value)) {
      if (copying) kept.push_back(value);
      continue;
    }
    if (rule == TNanRule::Refuse || std::isinf(value)) NotFinite(name, i, value, true);
    if (!copying) kept.assign(column.values.begin(), column.values.begin() + static_cast<std::ptrdiff_t>(i));
    copying = true;
    if (dropped != nullptr) ++*dropped;
  }
  if (copying) {
    column.kept = std::move(kept);
    column.values = column.kept;
  }
  return column;
}

TColumn ColumnWithGapsOf(py::handle object, const std::string& name) {
  TColumn column = ColumnOf(object, name.c_str());
  for (std::size_t i = 0; i < column.values.size(); ++i) {
    if (std::isinf(column.values[i])) NotFinite(name, i, column.values[i], false);
  }
  return column;
}

std::vector<double> StudyColumnOf(py::handle object, const std::string& name, TNanRule rule) {
  const TColumn column =
      rule == TNanRule::Refuse ? FiniteColumnOf(object, name.c_str(), rule, nullptr) : ColumnWithGapsOf(object, name);
  return {column.values.begin(), column.values.end()};
}

TStudyColumns StudyColumnsOf(py::handle expr, const std::vector<std::pair<std::string, py::object>>& models,
                             py::handle labels, const std::string& set_name, TNanRule rule) {
  TStudyColumns columns;
  columns.expr = StudyColumnOf(expr, "expr", rule);
  for (const auto& [name, object] : models) {
    std::vector<double> values = StudyColumnOf(object, name, rule);
    if (values.size() != columns.expr.size()) {
      throw py::value_error("expr has " + std::to_string(columns.expr.size()) + " values and " + name + " " +
                            std::to_string(values.size()) + "; they must be pairs");
    }
    columns.model_names.push_back(name);
    columns.models.push_back(std::move(values));
  }
  if (!labels.is_none()) {
    const auto texts = labels.cast<std::vector<std::string>>();
    if (texts.size() != columns.expr.size()) {
      throw py::value_error("the set column has " + std::to_string(texts.size()) + " labels for " +
                            std::to_string(columns.expr.size()) + " rows");
    }
    columns.set_column = set_name;
    for (const std::string& text : texts) AddLabel(columns, text);
  }
  return columns;
}

TLabelLists LabelListsOf(const std::optional<std::vector<std::string>>& train_labels,
                         const std::optional<std::vector<std::string>>& test_labels) {
  TLabelLists lists;
  for (const auto& [list, target] : {std::pair{&train_labels, &lists.training}, std::pair{&test_labels, &lists.test}}) {
    if (!*list) continue;
    target->clear();
    for (const std::string& label : **list) target->push_back(FoldLabel(label));
  }
  return lists;
}

}  // namespace velmora::python
