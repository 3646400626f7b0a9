#include "Analysis.h"

#include <pybind11/stl.h>

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Columns.h"
#include "HtmlPage.h"
#include "Intervals.h"
#include "LongRecords.h"
#include "PageIntervals.h"
#include "StudyCells.h"
#include "analysis/Analysis.h"
#include "numeric/Failure.h"
#include "sets/Labels.h"
#include "study/Study.h"
#include "text/ResultTexts.h"

namespace py = pybind11;

namespace velmora::python {

namespace {

py::object Optional(const std::optional<double>& value) { return value ? py::object(py::float_(*value)) : py::none(); }
py::object Optional(const std::optional<bool>& value) { return value ? py::object(py::bool_(*value)) : py::none(); }

char SeparatorOf(const std::string& text) {
  if (text.size() != 1) throw py::value_error("the separator is one character, not \"" + text + "\"");
  return text[0];
}

// The reason a report value has none, as a sentence.
std::string Reason(TUndefined why) {
  if (why == TUndefined::NoTraining) return "it needs the training set's observed values, and none were given";
  return UndefinedText(why);
}

// The window's result texts of the stages that ran, from their stored
// values: made only when asked for, since formatting them costs as much as
// a small analysis.
py::list Texts(std::optional<double> r, std::optional<double> ccc, std::optional<double> iic,
               std::optional<double> rm2_expr_on_calc, std::optional<double> rm2_calc_on_expr,
               const std::string& separator) {
  const char mark = SeparatorOf(separator);
  py::list texts;
  if (r) texts.append(R2Text(*r, mark));
  if (ccc) texts.append(CCCText(*ccc, mark));
  if (iic) texts.append(IICText(*iic, mark));
  if (rm2_expr_on_calc && rm2_calc_on_expr) {
    texts.append(RmSquaredText(*rm2_expr_on_calc, *rm2_calc_on_expr, mark));
  }
  return texts;
}

TAgreement AnalyseReleased(std::span<const double> expr, std::span<const double> calc) {
  const py::gil_scoped_release released;
  try {
    return Analyse(expr, calc, TNumbers::WindowAndExact);
  } catch (const std::length_error&) {
    throw py::value_error("more than 2147483647 pairs");
  }
}

py::dict Analysis(py::handle expr, py::handle calc, const std::string& separator, const std::string& nan) {
  const char mark = SeparatorOf(separator);
  const TPairColumns pairs = PairColumnsOf(expr, calc, NanRuleOf(nan));
  py::dict values = AgreementDict(AnalyseReleased(pairs.expr.values, pairs.calc.values), mark);
  values["dropped"] = pairs.dropped;
  return values;
}

py::dict Report(py::handle expr, py::handle calc, py::handle train, const std::string& nan) {
  const TNanRule rule = NanRuleOf(nan);
  const TPairColumns pairs = PairColumnsOf(expr, calc, rule);
  std::int64_t train_dropped = 0;
  std::optional<TColumn> training;
  if (!train.is_none()) training = FiniteColumnOf(train, "train", rule, &train_dropped);
  TReport report;
  {
    const py::gil_scoped_release released;
    report =
        ExternalValidationReport(pairs.expr.values, pairs.calc.values,
                                 training ? std::optional<std::span<const double>>(training->values) : std::nullopt);
  }
  py::dict values = ReportDict(report);
  values["dropped"] = pairs.dropped;
  values["train_dropped"] = train_dropped;
  return values;
}

// A study of the columns: `models` as (name, column) pairs, `labels` each
// row's set label or None; every cell with its agreement and report.
py::list Study(py::handle expr, const std::vector<std::pair<std::string, py::object>>& models, py::handle labels,
               std::vector<std::int64_t> lines, std::vector<std::string> ids,
               const std::optional<std::vector<std::string>>& train_labels,
               const std::optional<std::vector<std::string>>& test_labels, const std::string& set_name,
               const std::string& separator, std::optional<double> level, std::int64_t resamples, std::uint64_t seed,
               const std::string& method) {
  const char mark = SeparatorOf(separator);
  std::optional<TBootstrapOptions> options;
  if (level) options = BootstrapOptionsOf(*level, resamples, seed, method);
  TStudyColumns columns = StudyColumnsOf(expr, models, labels, set_name, TNanRule::Skip);
  // A table's lines and ids, to place each cell's largest error.
  if (!lines.empty() && lines.size() != columns.expr.size()) throw py::value_error("one line per row");
  if (!ids.empty() && ids.size() != columns.expr.size()) throw py::value_error("one id per row");
  columns.lines = std::move(lines);
  columns.ids = std::move(ids);
  TStudyRequest request;
  request.report = true;
  request.intervals = options;
  request.labels = LabelListsOf(train_labels, test_labels);
  TStudy study;
  {
    const py::gil_scoped_release released;
    study = RunStudy(columns, request);
  }
  if (study.problem) throw py::value_error(ErrorBoxText(*study.problem));
  py::list cells;
  for (const TStudyCell& cell : study.cells) {
    py::dict values;
    values["model"] = cell.model;
    values["set"] = cell.set ? py::object(py::str(*cell.set)) : py::none();
    values["role"] =
        cell.role ? py::object(py::str(*cell.role == TSetRole::Training ? "training" : "test")) : py::none();
    values["skipped"] = cell.skipped;
    values["agreement"] = AgreementDict(cell.agreement, mark);
    values["report"] = cell.report ? py::object(ReportDict(*cell.report)) : py::none();
    values["max_abs_error_line"] = cell.max_error_line;
    values["max_abs_error_id"] = cell.max_error_id;
    present::TPageCell page_cell = present::PageCellOf(cell);
    if (cell.intervals) present::PlaceIntervals(page_cell, *cell.intervals);
    values["html"] = present::HtmlFragment(page_cell, mark, "velmora");
    values["ci"] = py::none();
    if (cell.intervals) {
      py::dict ci = BootstrapDict(*cell.intervals);
      ci["analytic"] = cell.agreement_intervals ? py::object(AnalyticDict(*cell.agreement_intervals)) : py::none();
      values["ci"] = ci;
    }
    values["long_rows"] = LongRecords(cell, {.line = !columns.lines.empty(), .id = !columns.ids.empty()});
    values["comparison"] = py::none();
    if (cell.comparison) {
      py::dict comparison;
      comparison["why"] = cell.comparison->why;
      comparison["rows"] = cell.compared_rows;
      comparison["left_out"] = cell.comparison_left_out;
      comparison["models"] = ComparisonList(*cell.comparison);
      values["comparison"] = comparison;
    }
    cells.append(values);
  }
  return cells;
}

}  // namespace

py::dict AgreementDict(const TAgreement& a, char separator) {
  py::dict values;
  values["n"] = a.n;
  const bool ranged = a.n > 0;
  values["min_expr"] = ranged ? py::object(py::float_(a.expr_range.min)) : py::none();
  values["max_expr"] = ranged ? py::object(py::float_(a.expr_range.max)) : py::none();
  values["min_calc"] = ranged ? py::object(py::float_(a.calc_range.min)) : py::none();
  values["max_calc"] = ranged ? py::object(py::float_(a.calc_range.max)) : py::none();
  const TExactValues& e = a.exact;
  values["r"] = Optional(e.r);
  values["r2"] = Optional(e.r2);
  values["ccc"] = Optional(e.ccc);
  values["iic"] = Optional(e.iic);
  values["rm2"] = Optional(e.rm2);
  values["rm2_expr_on_calc"] = Optional(e.rm2_expr_on_calc);
  values["rm2_calc_on_expr"] = Optional(e.rm2_calc_on_expr);
  values["delta_rm2"] = Optional(e.delta_rm2);
  // The stored values the texts show (rm2's pair only where its stage ran).
  const TStatValues& w = a.window;
  values["window"] =
      py::make_tuple(Optional(w.r), Optional(w.ccc), Optional(w.iic), w.rm2 ? Optional(w.rm2_expr_on_calc) : py::none(),
                     w.rm2 ? Optional(w.rm2_calc_on_expr) : py::none());
  values["separator"] = std::string(1, separator);
  if (const std::optional<TStageFailure>& failure = a.Failure()) {
    values["stage"] = StageName(failure->stage);
    values["message"] = ErrorBoxText(failure->message);
  } else {
    values["stage"] = py::none();
    values["message"] = py::none();
  }
  return values;
}

py::dict ReportDict(const TReport& report) {
  py::list entries;
  for (const TReportEntry& entry : ReportEntries(report)) {
    py::object value = py::none();
    if (const auto* count = std::get_if<std::int64_t>(&entry.value)) value = py::int_(*count);
    if (const auto* number = std::get_if<double>(&entry.value)) value = py::float_(*number);
    if (const auto* word = std::get_if<const char*>(&entry.value)) value = py::str(*word);
    py::object why = py::none();
    if (value.is_none()) why = py::str(Reason(entry.why));
    entries.append(py::make_tuple(entry.name, value, why));
  }
  const TCriteria& c = report.criteria;
  py::dict criteria;
  criteria["golbraikh_tropsha"] = Optional(c.golbraikh_tropsha);
  criteria["r0_2_difference"] = Optional(c.r0_2_difference);
  criteria["rm2"] = Optional(c.rm2);
  criteria["ccc"] = Optional(c.ccc);
  criteria["q2"] = Optional(c.q2);
  py::dict values;
  values["entries"] = entries;
  values["criteria"] = criteria;
  return values;
}

void BindValues(py::module_& module) {
  module.def("texts", &Texts, py::arg("r"), py::arg("ccc"), py::arg("iic"), py::arg("rm2_expr_on_calc"),
             py::arg("rm2_calc_on_expr"), py::arg("separator"));
  module.def("analyse", &Analysis, py::arg("expr"), py::arg("calc"), py::arg("separator"), py::arg("nan"));
  module.def("report", &Report, py::arg("expr"), py::arg("calc"), py::arg("train"), py::arg("nan"));
  module.def("study", &Study, py::arg("expr"), py::arg("models"), py::arg("labels"), py::arg("lines"), py::arg("ids"),
             py::arg("train_labels"), py::arg("test_labels"), py::arg("set_name"), py::arg("separator"),
             py::arg("level"), py::arg("resamples"), py::arg("seed"), py::arg("method"));
}

}  // namespace velmora::python
