#include "Input.h"

#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "Columns.h"
#include "input/ReadInput.h"
#include "input/ReadOptions.h"
#include "input/TableFormat.h"

namespace py = pybind11;

namespace velmora::python {

namespace {

std::optional<TColumnRef> RefOf(const std::optional<std::string>& text, const char* what) {
  if (!text) return std::nullopt;
  std::optional<TColumnRef> ref = ColumnRefFromText(*text);
  if (!ref) throw py::value_error(std::string("invalid ") + what + " column \"" + *text + "\"");
  return ref;
}

struct TReadRequest {
  std::string path;
  std::optional<std::string> format, expr, set, id, sheet, delimiter;
  std::vector<std::string> calc;
  bool study = false, decimal_comma = false, header = true, calc_needed = true;
  std::optional<std::vector<std::string>> missing;
  std::vector<std::string> cv = {};                          // the models' cross-validated columns, as --cv
  std::vector<std::string> descriptors = {}, leverage = {};  // the domain's columns, as --descriptors and --leverage
};

TInputFormat FormatOfRequest(const TReadRequest& request) {
  if (!request.format) return FormatFromName(request.path);
  const std::optional<TInputFormat> format = FormatFromText(*request.format);
  if (!format)
    throw py::value_error("format must be \"pairs\", \"csv\", \"tsv\" or \"xlsx\", not \"" + *request.format + "\"");
  return *format;
}

TReadOptions OptionsOf(const TReadRequest& request) {
  TReadOptions options;
  if (request.delimiter) {
    const std::string& d = *request.delimiter;
    if (d.size() != 1 || d == "\"" || d == "\n" || d == "\r") {
      throw py::value_error("invalid delimiter \"" + d + "\" (one byte, not a quote or a line end)");
    }
    options.syntax.delimiter = d[0];
  }
  options.syntax.header = request.header;
  options.syntax.decimal_comma = request.decimal_comma;
  options.choice.expr = RefOf(request.expr, "expr");
  if (!request.study && !request.calc.empty()) options.choice.calc = RefOf(request.calc.front(), "calc");
  options.conversion.missing = request.missing;
  options.choice.id = RefOf(request.id, "id");
  options.choice.sheet = request.sheet;
  options.choice.calc_needed = request.calc_needed;
  options.choice.keep_lines = true;
  return options;
}

py::dict ReadFile(const TReadRequest& request) {
  const TInputFormat format = FormatOfRequest(request);
  const TReadOptions options = OptionsOf(request);
  std::optional<TStudyTableRequest> study;
  if (request.study) {
    study =
        TStudyTableRequest{request.calc, RefOf(request.set, "set"), request.cv, request.descriptors, request.leverage};
  }
  TInputData data;
  {
    const py::gil_scoped_release released;
    data = ReadInput(request.path, format, options, kDefaultMaxPairs,
                     study && format != TInputFormat::Pairs ? &*study : nullptr);
  }
  py::dict values;
  values["format"] = FormatName(format);
  values["problem"] = data.loaded ? py::none() : py::object(py::str(data.problem.value_or("cannot be read")));
  if (!data.loaded) return values;
  values["sheet"] = data.sheet;
  values["numbers_as_text"] = data.numbers_as_text;
  values["held"] = data.held;
  py::list models;
  if (data.study) {
    TStudyColumns& columns = *data.study;
    values["expr_name"] = columns.expr_name;
    for (std::size_t k = 0; k < columns.models.size(); ++k) {
      models.append(py::make_tuple(columns.model_names[k], ColumnToPython(std::move(columns.models[k]))));
    }
    values["expr"] = ColumnToPython(std::move(columns.expr));
    values["set_column"] = columns.set_column;
    values["set_labels"] = columns.set_labels;
    values["label_of_row"] = ColumnToPython(std::move(columns.label_of_row));
    values["ids"] = columns.ids;
    values["lines"] = ColumnToPython(std::move(columns.lines));
    values["skipped"] = py::none();
    // (model, column name, column) of each model's cross-validated predictions.
    py::list cv;
    for (std::size_t k = 0; k < columns.cv.size(); ++k) {
      if (columns.cv_names[k].empty()) continue;
      cv.append(py::make_tuple(columns.model_names[k], columns.cv_names[k], ColumnToPython(std::move(columns.cv[k]))));
    }
    values["cv"] = cv;
    py::list domain;
    for (std::size_t k = 0; k < columns.domain_values.size(); ++k) {
      domain.append(py::make_tuple(columns.domain_names[k], ColumnToPython(std::move(columns.domain_values[k]))));
    }
    values["domain"] = domain;
  } else {
    values["expr_name"] = data.expr_column;
    const std::string calc_name = data.calc_column.value_or(request.calc.empty() ? "calc" : request.calc.front());
    if (request.calc_needed) models.append(py::make_tuple(calc_name, ColumnToPython(std::move(data.calc))));
    values["expr"] = ColumnToPython(std::move(data.expr));
    values["set_column"] = py::none();
    values["ids"] = data.ids;
    values["lines"] = ColumnToPython(std::move(data.lines));
    values["skipped"] = data.skipped.value_or(0);
    values["cv"] = py::list();
  }
  values["models"] = models;
  return values;
}

}  // namespace

void BindRead(py::module_& module) {
  module.def(
      "read",
      [](std::string path, std::optional<std::string> format, std::optional<std::string> expr,
         std::vector<std::string> calc, bool study, std::optional<std::string> set, std::optional<std::string> id,
         std::optional<std::string> sheet, std::optional<std::string> delimiter, bool decimal_comma, bool header,
         std::optional<std::vector<std::string>> missing, bool calc_needed, std::vector<std::string> cv,
         std::vector<std::string> descriptors, std::vector<std::string> leverage) {
        TReadRequest request{std::move(path),  std::move(format),    std::move(expr),   std::move(set), std::move(id),
                             std::move(sheet), std::move(delimiter), std::move(calc),   study,          decimal_comma,
                             header,           calc_needed,          std::move(missing)};
        request.cv = std::move(cv);
        request.descriptors = std::move(descriptors);
        request.leverage = std::move(leverage);
        return ReadFile(request);
      },
      py::arg("path"), py::arg("format"), py::arg("expr"), py::arg("calc"), py::arg("study"), py::arg("set"),
      py::arg("id"), py::arg("sheet"), py::arg("delimiter"), py::arg("decimal_comma"), py::arg("header"),
      py::arg("missing"), py::arg("calc_needed"), py::arg("cv") = std::vector<std::string>{},
      py::arg("descriptors") = std::vector<std::string>{}, py::arg("leverage") = std::vector<std::string>{});
}

}  // namespace velmora::python
