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

// The reason a report value has none, as a sentence: on a study's training
// set, the values measured against it are the test sets' (the page's words).
std::string Reason(TUndefined why, bool training_set) {
  if (why == TUndefined::NoTraining && training_set) return "a value of the test sets, measured against this set";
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

py::dict ReportDict(const TReport& report, bool training_set) {
  py::list entries;
  for (const TReportEntry& entry : ReportEntries(report)) {
    py::object value = py::none();
    if (const auto* count = std::get_if<std::int64_t>(&entry.value)) value = py::int_(*count);
    if (const auto* number = std::get_if<double>(&entry.value)) value = py::float_(*number);
    if (const auto* word = std::get_if<const char*>(&entry.value)) value = py::str(*word);
    py::object why = py::none();
    if (value.is_none()) why = py::str(Reason(entry.why, training_set));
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
  values["criteria_why"] = c.not_applicable ? py::object(py::str(kCriteriaNotApplicable)) : py::none();
  return values;
}

void BindValues(py::module_& module) {
  module.def("texts", &Texts, py::arg("r"), py::arg("ccc"), py::arg("iic"), py::arg("rm2_expr_on_calc"),
             py::arg("rm2_calc_on_expr"), py::arg("separator"));
}

}  // namespace velmora::python
