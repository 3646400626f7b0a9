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
#include "LargestErrors.h"
#include "PageIntervals.h"
#include "StudyCells.h"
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

}  // namespace

std::string ReportFragment(const TPyStudy& held, std::size_t index, const std::string& model) {
  const TStudyCell& study_cell = held.study.cells.at(index);
  present::TPageCell cell = present::PageCellOf(study_cell);
  cell.model = model;
  const py::gil_scoped_release released;
  // A study of pairs analyses every row: its columns are the cell's pairs.
  DrawInto(cell, held.columns.expr, held.columns.models.front());
  if (study_cell.intervals) present::PlaceIntervals(cell, *study_cell.intervals);
  if (study_cell.role != TSetRole::Training) cell.largest_errors = present::LargestErrors(held.columns, study_cell, 10);
  return present::HtmlFragment(cell, '.', NextPrefix());
}

}  // namespace velmora::python
