// The one study of a Python call: the pairs of analyse() and report(), or a
// study's columns, run once by the core's study runner and held, so that the
// values, the notebook view, the long rows and the figure all render it.

#include "Study.h"

#include <pybind11/stl.h>

#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Analysis.h"
#include "Columns.h"
#include "FigureComposition.h"
#include "FigureRender.h"
#include "HtmlPage.h"
#include "Intervals.h"
#include "LongRecords.h"
#include "Page.h"
#include "PageIntervals.h"
#include "StudyCells.h"
#include "numeric/Failure.h"
#include "sets/Labels.h"

namespace py = pybind11;

namespace velmora::python {

namespace {

char SeparatorOf(const std::string& text) {
  if (text.size() != 1) throw py::value_error("the separator is one character, not \"" + text + "\"");
  return text[0];
}

// Runs the study of `held`'s columns without the interpreter's lock.
void Run(TPyStudy& held, const TStudyRequest& request) {
  const py::gil_scoped_release released;
  try {
    held.study = RunStudy(held.columns, request);
  } catch (const std::length_error&) {
    throw py::value_error("more than 2147483647 pairs");
  }
}

// The pairs (expr[i], calc[i]) as a study of one model without sets; with
// `report`, its report against `train` and, given a level, the intervals.
// Given `expr_name`, the figure names its axes `expr_name` and `calc_name`.
std::shared_ptr<TPyStudy> RunPairs(py::handle expr, py::handle calc, py::handle train, const std::string& nan,
                                   const std::string& separator, bool report, std::optional<double> level,
                                   std::int64_t resamples, std::uint64_t seed, const std::string& method,
                                   const std::optional<std::string>& expr_name, const std::string& calc_name) {
  auto held = std::make_shared<TPyStudy>();
  held->separator = SeparatorOf(separator);
  TStudyRequest request;
  request.report = report;
  if (level) request.intervals = BootstrapOptionsOf(*level, resamples, seed, method);
  const TNanRule rule = NanRuleOf(nan);
  const TPairColumns pairs = PairColumnsOf(expr, calc, rule);
  held->dropped = pairs.dropped;
  if (!train.is_none()) {
    const TColumn training = FiniteColumnOf(train, "train", rule, &held->train_dropped);
    held->training.assign(training.values.begin(), training.values.end());
    request.training = held->training;
  }
  held->columns.expr.assign(pairs.expr.values.begin(), pairs.expr.values.end());
  held->columns.expr_name = expr_name;
  held->columns.model_names = {calc_name};
  held->columns.models.emplace_back(pairs.calc.values.begin(), pairs.calc.values.end());
  request.keep_rows = true;
  Run(*held, request);
  return held;
}

// The domain's request of evaluate(): its columns into `columns` (NaN a
// missing value), each model's descriptors and leverage column among them,
// and the options.
TDomainOptions DomainOf(const py::dict& domain, TStudyColumns& columns) {
  for (const py::handle column : domain["columns"].cast<py::list>()) {
    const TColumn values = ColumnWithGapsOf(column, "descriptors");
    if (values.values.size() != columns.expr.size()) throw py::value_error("a descriptor column of another length");
    columns.domain_values.emplace_back(values.values.begin(), values.values.end());
  }
  columns.model_descriptors = domain["descriptors"].cast<std::vector<std::vector<std::size_t>>>();
  columns.model_leverage = domain["leverage"].cast<std::vector<std::optional<std::size_t>>>();
  TDomainOptions options;
  const std::string rule = domain["rule"].cast<std::string>();
  options.rule = rule == "leverage"   ? TDomainRule::Leverage
                 : rule == "distance" ? TDomainRule::Distance
                                      : TDomainRule::Both;
  options.leverage_limit = domain["leverage_limit"].cast<std::optional<double>>();
  options.k = domain["k"].cast<std::size_t>();
  options.z = domain["z"].cast<double>();
  options.outlier_limit = domain["outlier_limit"].cast<double>();
  options.parameters = domain["parameters"].cast<std::optional<std::int64_t>>();
  return options;
}

// Each model's domain over every row: its rows' sets, leverages, distances,
// standardised residuals, whether inside (None: unknown) and outliers, and
// its limits.
py::list DomainRows(const TPyStudy& held) {
  const TStudy& study = held.study;
  py::list models;
  for (std::size_t m = 0; m < study.domains.size(); ++m) {
    const TModelDomain& d = study.domains[m];
    py::dict values;
    values["model"] = held.columns.model_names[m];
    py::list sets, inside, outlier;
    for (std::size_t r = 0; r < d.in_domain.size(); ++r) {
      const std::int32_t set = r < study.set_of_row.size() ? study.set_of_row[r] : -1;
      sets.append(set >= 0 ? py::object(py::str(study.set_names[static_cast<std::size_t>(set)])) : py::none());
      inside.append(d.in_domain[r] == TInDomain::Unknown ? py::object(py::none())
                                                         : py::bool_(d.in_domain[r] == TInDomain::Inside));
      outlier.append(std::isnan(d.std_residual[r]) ? py::object(py::none()) : py::bool_(d.outlier[r] != 0));
    }
    values["set"] = sets;
    values["leverage"] = d.leverage;
    values["distance"] = d.distance_to_training;
    values["std_residual"] = d.std_residual;
    values["in_domain"] = inside;
    values["outlier"] = outlier;
    values["h_star"] = d.leverage_limit;
    values["leverage_reason"] = d.leverage_reason;
    values["d_threshold"] = d.distance ? py::object(py::float_(d.distance->threshold)) : py::none();
    values["distance_reason"] = d.distance_reason;
    values["s"] = d.residual_scale;
    values["s_reason"] = d.residual_reason;
    values["parameters"] = d.parameters;
    values["training_rows"] = d.training_rows;
    models.append(values);
  }
  return models;
}

// A study of the columns: `models` as (name, column) pairs, `labels` each
// row's set label or None; every cell with its agreement and, with
// `report`, its report.
std::shared_ptr<TPyStudy> RunColumns(py::handle expr, const std::vector<std::pair<std::string, py::object>>& models,
                                     py::handle labels, std::vector<std::int64_t> lines, std::vector<std::string> ids,
                                     const std::optional<std::vector<std::string>>& train_labels,
                                     const std::optional<std::vector<std::string>>& test_labels,
                                     const std::string& set_name, const std::optional<std::string>& expr_name,
                                     const std::string& separator, std::optional<double> level, std::int64_t resamples,
                                     std::uint64_t seed, const std::string& method, const std::string& nan, bool report,
                                     const std::vector<std::tuple<std::size_t, std::string, py::object>>& cv,
                                     const std::optional<py::dict>& domain) {
  auto held = std::make_shared<TPyStudy>();
  held->separator = SeparatorOf(separator);
  TStudyRequest request;
  if (level) request.intervals = BootstrapOptionsOf(*level, resamples, seed, method);
  held->columns = StudyColumnsOf(expr, models, labels, set_name, NanRuleOf(nan));
  TStudyColumns& columns = held->columns;
  columns.expr_name = expr_name;  // the figure's axis
  // Each (model index, name, column) of the models' cross-validated predictions.
  if (!cv.empty()) {
    columns.cv.resize(columns.models.size());
    columns.cv_names.resize(columns.models.size());
  }
  for (const auto& [model, name, object] : cv) {
    if (model >= columns.models.size()) throw py::value_error("cv names no model " + std::to_string(model));
    columns.cv[model] = StudyColumnOf(object, name, TNanRule::Skip);
    if (columns.cv[model].size() != columns.expr.size()) {
      throw py::value_error("expr has " + std::to_string(columns.expr.size()) + " values and " + name + " " +
                            std::to_string(columns.cv[model].size()) + "; they must be pairs");
    }
    columns.cv_names[model] = name;
  }
  // A table's lines and ids, to place each cell's largest error.
  if (!lines.empty() && lines.size() != columns.expr.size()) throw py::value_error("one line per row");
  if (!ids.empty() && ids.size() != columns.expr.size()) throw py::value_error("one id per row");
  columns.lines = std::move(lines);
  columns.ids = std::move(ids);
  request.report = report;
  request.keep_rows = true;
  request.labels = LabelListsOf(train_labels, test_labels);
  held->labels = request.labels;
  if (domain) request.domain = DomainOf(*domain, columns);
  Run(*held, request);
  if (held->study.problem) throw py::value_error(ErrorBoxText(*held->study.problem));
  return held;
}

// A training cell's cross-validated values: the column, n, each value (None
// where undefined, with its reason in "why") and, with intervals, "ci" as
// the bootstrap's dict.
py::dict CvDict(const TCrossValidated& cv) {
  py::dict values, why;
  values["column"] = cv.column;
  values["n"] = cv.n;
  for (const char* name : kCrossValidatedNames) {
    const TReportValue& value = CrossValidatedValue(cv, name);
    values[name] = value.value ? py::object(py::float_(*value.value)) : py::none();
    if (!value.value) why[name] = UndefinedText(value.why);
  }
  values["why"] = why;
  values["ci"] = cv.intervals ? py::object(BootstrapDict(*cv.intervals)) : py::none();
  return values;
}

// Every cell of the study as a dict of its values.
py::list Cells(const TPyStudy& held) {
  const TStudy& study = held.study;
  const char mark = held.separator;
  py::list cells;
  for (const TStudyCell& cell : study.cells) {
    py::dict values;
    values["model"] = cell.model;
    values["set"] = cell.set ? py::object(py::str(*cell.set)) : py::none();
    values["role"] =
        cell.role ? py::object(py::str(*cell.role == TSetRole::Training ? "training" : "test")) : py::none();
    values["skipped"] = cell.skipped;
    values["agreement"] = AgreementDict(cell.agreement, mark);
    const bool training = cell.role == TSetRole::Training;
    values["report"] = cell.report ? py::object(ReportDict(*cell.report, training)) : py::none();
    values["max_abs_error_line"] = cell.max_error_line;
    values["max_abs_error_id"] = cell.max_error_id;
    values["ci"] = py::none();
    if (cell.intervals) {
      py::dict ci = BootstrapDict(*cell.intervals);
      ci["analytic"] = cell.agreement_intervals ? py::object(AnalyticDict(*cell.agreement_intervals)) : py::none();
      values["ci"] = ci;
    }
    values["cv"] = cell.cv ? py::object(CvDict(*cell.cv)) : py::none();
    values["domain"] = py::none();
    if (cell.domain) {
      py::dict domain;
      domain["inside"] = cell.domain->inside;
      domain["outside"] = cell.domain->outside;
      domain["unknown"] = cell.domain->unknown;
      const auto refs = [](const std::vector<TDomainRowRef>& rows) {
        py::list list;
        for (const TDomainRowRef& row : rows) list.append(py::make_tuple(row.line, row.id));
        return list;
      };
      domain["outside_rows"] = refs(cell.domain->outside_rows);
      domain["outliers"] = refs(cell.domain->outliers);
      values["domain"] = domain;
    }
    values["comparison"] = py::none();
    if (cell.comparison) {
      py::dict comparison;
      comparison["why"] = cell.comparison->why;
      comparison["rows"] = cell.compared_rows;
      comparison["left_out"] = cell.comparison_left_out;
      comparison["models"] = ComparisonList(*cell.comparison);
      comparison["compared"] = cell.compared;
      values["comparison"] = comparison;
    }
    cells.append(values);
  }
  return cells;
}

const TStudyCell& CellAt(const TPyStudy& held, std::size_t index) {
  if (index >= held.study.cells.size()) throw py::index_error("the study has no cell " + std::to_string(index));
  return held.study.cells[index];
}

// A cell's notebook view: the page's fragment of its values, report and
// intervals.
std::string Html(const TPyStudy& held, std::size_t index) {
  const TStudyCell& cell = CellAt(held, index);
  present::TPageCell page_cell = present::PageCellOf(cell);
  if (cell.intervals) present::PlaceIntervals(page_cell, *cell.intervals);
  return present::HtmlFragment(page_cell, held.separator, "velmora");
}

// A cell's rows of the long table, with the largest error's line and id
// where the columns came with lines and ids.
present::TPlaceRows PlacesOf(const TPyStudy& held) {
  return {.line = !held.columns.lines.empty(), .id = !held.columns.ids.empty()};
}

py::list LongRows(const TPyStudy& held, std::size_t index) { return LongRecords(CellAt(held, index), PlacesOf(held)); }

// The wide form of one cell's rows, or of the whole study's without an index.
py::dict WideRows(const TPyStudy& held, const std::optional<std::string>& file, std::optional<std::size_t> index) {
  if (index) return WideRecords(present::CellLongRows(CellAt(held, *index), PlacesOf(held)), file);
  return WideRecords(present::LongRows(held.study, PlacesOf(held)), file);
}

// The set a figure's lines belong to, named by `label` as --figure-set names it.
std::string StatisticsSetOf(const TPyStudy& held, const std::string& label) {
  if (!held.columns.set_column) throw py::value_error("statistics_set needs sets");
  const std::optional<std::string> set = FigureSetNamed(held.study, label, held.labels);
  if (!set) throw py::value_error(NoFigureSetText("statistics_set", label, held.study));
  return *set;
}

// The figure of every model on every set, as velmora-stats --figure draws
// the table: only when every model completed on every set (the pairs of one
// model without sets too, with the companion's message otherwise), its
// lines those of `statistics_set`'s set, its axes named by the titles given.
// Gives the bytes and the rows left out.
py::dict Figure(const TPyStudy& held, const std::string& format, const std::string& kind, std::optional<int> width,
                std::optional<int> height, std::optional<double> level, const std::string& title,
                const std::optional<std::string>& statistics_set, const std::optional<std::string>& expr_title,
                const std::optional<std::string>& calc_title) {
  TFigureDrawing drawing = DrawingOf(format, kind, width, height, level, std::string(1, held.separator));
  if (statistics_set) drawing.statistics_set = StatisticsSetOf(held, *statistics_set);
  drawing.expr_title = expr_title;
  drawing.calc_title = calc_title;
  const bool plain = held.columns.models.size() == 1 && !held.columns.set_column;
  // The pairs dropped for a NaN before the study, and the rows each cell left out.
  std::int64_t dropped = held.dropped;
  if (const std::optional<std::string> gap = FigureGap(held.study)) throw py::value_error(*gap);
  for (const TStudyCell& cell : held.study.cells) {
    dropped += cell.skipped;
    // The pairs alone are refused as the companion refuses their run: by its message.
    const std::string heading = plain ? "" : CellHeading(cell) + ": ";
    if (cell.agreement.n == 0) throw py::value_error(heading + kNoCompleteRows);
    if (const auto& failure = cell.agreement.Failure()) throw py::value_error(heading + ErrorBoxText(failure->message));
  }
  TComposedFigure figure;
  {
    const py::gil_scoped_release released;
    figure = ComposeStudyFigure(title, held.columns, held.study, drawing);
  }
  const TRendered rendered = RenderReleased(figure.input, drawing.format);
  if (rendered.problem) throw py::value_error(ErrorBoxText(*rendered.problem));
  py::dict values;
  values["data"] = py::bytes(rendered.bytes);
  values["dropped"] = dropped;
  return values;
}

}  // namespace

void BindStudy(py::module_& module) {
  py::class_<TPyStudy, std::shared_ptr<TPyStudy>>(module, "Study")
      .def("cells", &Cells)
      .def("notes", [](const TPyStudy& held) { return held.study.notes; })
      .def("domain_rows", &DomainRows)
      .def("html", &Html, py::arg("index"))
      .def("long_rows", &LongRows, py::arg("index"))
      .def("long_table", [](const TPyStudy& held) { return StudyLongRecords(held.study, PlacesOf(held)); })
      .def("wide_table", &WideRows, py::arg("file"), py::arg("index") = py::none())
      .def("report_html", &ReportFragment, py::arg("index"), py::arg("model"))
      .def("figure", &Figure, py::arg("format"), py::arg("kind"), py::arg("width"), py::arg("height"), py::arg("level"),
           py::arg("title"), py::arg("statistics_set") = py::none(), py::arg("expr_title") = py::none(),
           py::arg("calc_title") = py::none())
      .def_readonly("dropped", &TPyStudy::dropped)
      .def_readonly("train_dropped", &TPyStudy::train_dropped);
  module.def("run_pairs", &RunPairs, py::arg("expr"), py::arg("calc"), py::arg("train"), py::arg("nan"),
             py::arg("separator"), py::arg("report"), py::arg("level"), py::arg("resamples"), py::arg("seed"),
             py::arg("method"), py::arg("expr_name") = py::none(), py::arg("calc_name") = "calc");
  module.def("study", &RunColumns, py::arg("expr"), py::arg("models"), py::arg("labels"), py::arg("lines"),
             py::arg("ids"), py::arg("train_labels"), py::arg("test_labels"), py::arg("set_name"), py::arg("expr_name"),
             py::arg("separator"), py::arg("level"), py::arg("resamples"), py::arg("seed"), py::arg("method"),
             py::arg("nan") = "skip", py::arg("report") = true,
             py::arg("cv") = std::vector<std::tuple<std::size_t, std::string, py::object>>{},
             py::arg("domain") = py::none());
}

}  // namespace velmora::python
