#include "Page.h"

#include <pybind11/stl.h>

#include <atomic>
#include <optional>
#include <span>
#include <string>

#include "Columns.h"
#include "FigureComposition.h"
#include "FigureRender.h"
#include "HtmlPage.h"
#include "Intervals.h"
#include "PageIntervals.h"
#include "analysis/Analysis.h"
#include "numeric/Failure.h"
#include "report/Report.h"

namespace py = pybind11;

namespace velmora::python {

namespace {

// The cell's parity figure as SVG, drawn as velmora.figure draws it, or why
// there is none.
void DrawInto(present::TPageCell& cell, std::span<const double> expr, std::span<const double> calc) {
  if (const auto& failure = cell.agreement.Failure()) {
    cell.figure_problem = "the window stops before the figure: " + ErrorBoxText(failure->message);
    return;
  }
  // The legend with the exact values, as every other figure gives it.
  const TFigureInput input =
      ComposePairsFigure({"", expr, calc, std::nullopt, cell.model, cell.agreement.n, cell.agreement.exact}, {});
  const TRendered rendered = RenderBesideExtension(input, TFigureFormat::Svg);
  if (rendered.problem) {
    cell.figure_problem = ErrorBoxText(*rendered.problem);
  } else {
    cell.figure_svg = rendered.bytes;
  }
}

// Each fragment's figure ids under a prefix of its own: a notebook shows
// many on one page.
std::string NextPrefix() {
  static std::atomic<unsigned> count{0};
  return "velmora" + std::to_string(++count);
}

// The fragment of `expr` against `calc` (the rule for NaN as report's),
// headed by `model`, with the figure and, given a level, the intervals.
std::string ReportHtml(py::handle expr, py::handle calc, py::handle train, const std::string& nan,
                       std::optional<double> level, std::int64_t resamples, std::uint64_t seed,
                       const std::string& method, const std::string& model) {
  std::optional<TBootstrapOptions> options;
  if (level) options = BootstrapOptionsOf(*level, resamples, seed, method);
  const TNanRule rule = NanRuleOf(nan);
  const TPairColumns pairs = PairColumnsOf(expr, calc, rule);
  std::int64_t train_dropped = 0;
  std::optional<TColumn> training;
  if (!train.is_none()) training = FiniteColumnOf(train, "train", rule, &train_dropped);
  const py::gil_scoped_release released;
  present::TPageCell cell;
  cell.model = model;
  cell.agreement = Analyse(pairs.expr.values, pairs.calc.values, TNumbers::WindowAndExact);
  const auto training_values = training ? std::optional<std::span<const double>>(training->values) : std::nullopt;
  cell.report = ExternalValidationReport(pairs.expr.values, pairs.calc.values, training_values);
  DrawInto(cell, pairs.expr.values, pairs.calc.values);
  if (options) {
    present::PlaceIntervals(cell, BootstrapIntervals(pairs.expr.values, pairs.calc.values, training_values, *options));
  }
  return present::HtmlFragment(cell, '.', NextPrefix());
}

}  // namespace

void BindHtml(py::module_& module) {
  module.def("report_html", &ReportHtml, py::arg("expr"), py::arg("calc"), py::arg("train"), py::arg("nan"),
             py::arg("level"), py::arg("resamples"), py::arg("seed"), py::arg("method"), py::arg("model"));
}

}  // namespace velmora::python
