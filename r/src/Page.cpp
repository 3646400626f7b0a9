// velmora_html()'s page: the study's cells, intervals, comparisons and each
// cell's parity figure placed on the page value of the page library, whose
// HTML is the companion's page of the same study.

#include <Rcpp.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "BestModels.h"
#include "FigureComposition.h"
#include "FigureLoader.h"
#include "HtmlPage.h"
#include "LargestErrors.h"
#include "PageIntervals.h"
#include "Study.h"
#include "StudyCells.h"
#include "numeric/Failure.h"

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "unknown"
#endif

namespace {

// The rows each test cell lists with its largest errors.
constexpr std::size_t kLargestErrors = 10;

// The study's interval level: its cells' (every cell has the same), else the
// default one.
double LevelOf(const velmora::TStudy& study) {
  for (const velmora::TStudyCell& cell : study.cells) {
    if (cell.intervals) return cell.intervals->options.level;
  }
  return 0.95;
}

// The source as R gives it: list(name, format, sheet, size, sha256, roles,
// columns, notes).
velmora::present::TPageSource SourceOf(const Rcpp::List& given) {
  velmora::present::TPageSource source;
  source.name = Rcpp::as<std::string>(given["name"]);
  source.format = Rcpp::as<std::string>(given["format"]);
  if (!Rf_isNull(given["sheet"])) source.sheet = Rcpp::as<std::string>(given["sheet"]);
  if (!Rf_isNull(given["size"])) source.size = static_cast<std::uint64_t>(Rcpp::as<double>(given["size"]));
  if (!Rf_isNull(given["sha256"])) source.sha256 = Rcpp::as<std::string>(given["sha256"]);
  const auto roles = Rcpp::as<std::vector<std::string>>(given["roles"]);
  const auto columns = Rcpp::as<std::vector<std::string>>(given["columns"]);
  for (std::size_t i = 0; i < roles.size() && i < columns.size(); ++i)
    source.columns.emplace_back(roles[i], columns[i]);
  source.notes = Rcpp::as<std::vector<std::string>>(given["notes"]);
  return source;
}

std::string SvgOf(const velmora::TFigureInput& input, const std::string& module, std::string& problem) {
  const velmora::TRendered rendered = velmora::RenderFigureInModuleAt(
      module, input, velmora::TFigureFormat::Svg, velmora::PdfDate(std::getenv("SOURCE_DATE_EPOCH")));
  if (rendered.problem) problem = velmora::ErrorBoxText(*rendered.problem);
  return rendered.bytes;
}

}  // namespace

// The page of the study under `title`, from `source` and `command`; the
// figures drawn by the module at `module`.
// [[Rcpp::export(name = ".vm_html")]]
std::string VmHtml(SEXP study, std::string title, Rcpp::List source, std::vector<std::string> command,
                   std::string module) {
  const velmora::r::TStudyPointer held(study);
  const velmora::TStudy& value = held->study;
  const double level = LevelOf(value);
  velmora::present::TPage page;
  page.title = title;
  page.version = VELMORA_VERSION;
  page.date = velmora::present::PageDate(std::getenv("SOURCE_DATE_EPOCH"), std::time(nullptr));
  page.command = std::move(command);
  velmora::present::TPageInput section;
  section.source = SourceOf(source);
  for (const std::string& note : value.notes) section.source.notes.push_back(note);
  section.best = velmora::present::BestModels(value);
  // One figure of every model on every set when the study has it, else each
  // cell's own.
  if (!value.cells.empty() && !velmora::FigureGap(value)) {
    std::string problem;
    std::string svg = SvgOf(velmora::ComposeStudyFigure(title, held->columns, value, {}).input, module, problem);
    if (problem.empty()) section.figure_svg = std::move(svg);
  }
  for (std::size_t i = 0; i < value.cells.size(); ++i) {
    const velmora::TStudyCell& c = value.cells[i];
    velmora::present::TPageCell cell = velmora::present::PageCellOf(c);
    if (c.intervals) velmora::present::PlaceIntervals(cell, *c.intervals);
    if (c.agreement_intervals) velmora::present::PlaceAnalytic(cell, *c.agreement_intervals, level);
    if (c.comparison) {
      for (auto& row : velmora::present::ComparisonRows(c.compared, c.set, *c.comparison, level))
        section.comparisons.push_back(std::move(row));
    }
    if (c.role != velmora::TSetRole::Training) {
      cell.largest_errors = velmora::present::LargestErrors(held->columns, c, kLargestErrors);
    }
    if (section.figure_svg) {
      // Drawn in the study's figure.
    } else if (c.agreement.n > 0 && !c.agreement.Failure()) {
      std::string problem;
      std::string svg = SvgOf(velmora::ComposeCellFigure(title, held->columns, value, i, {}).input, module, problem);
      if (problem.empty()) {
        cell.figure_svg = std::move(svg);
      } else {
        cell.figure_problem = problem;
      }
    } else {
      cell.figure_problem =
          c.agreement.n == 0 ? "no rows with both an expr and a calc value" : "the run stops before the figure";
    }
    section.cells.push_back(std::move(cell));
  }
  page.inputs.push_back(std::move(section));
  return velmora::present::HtmlPage(page);
}
