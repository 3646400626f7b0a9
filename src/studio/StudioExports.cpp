// The studio's exports, rendered from the run's one study by the figure
// library and the page, as the companion renders them for the same options.

#include "StudioExports.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "BestModels.h"
#include "FigureCairo.h"
#include "HtmlPage.h"
#include "LargestErrors.h"
#include "LongTable.h"
#include "PageIntervals.h"
#include "StudyCells.h"
#include "io/ReplaceFile.h"
#include "numeric/Failure.h"

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "unknown"
#endif

namespace velmora::studio {

namespace {

std::string Counted(std::int64_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string ColumnText(const std::optional<TColumnRef>& ref) {
  if (!ref) return "";
  return ref->number > 0 ? "column " + std::to_string(ref->number) : ref->name;
}

const char* SourceDateEpoch() { return std::getenv("SOURCE_DATE_EPOCH"); }

// The input's provenance as the page gives it.
present::TPageSource SourceOf(const TStudioRun& run) {
  const TInputData& input = run.input;
  present::TPageSource source;
  source.name = run.choice.file;
  source.size = input.size;
  source.sha256 = input.sha256;
  source.format = FormatName(run.choice.Format());
  source.sheet = input.sheet;
  if (input.skipped && *input.skipped != 0)
    source.notes.push_back(Counted(*input.skipped, "row") + " without a value (empty or a missing word) skipped");
  if (input.held)
    source.notes.push_back("the file announces " + Counted(input.count.value_or(0), "pair") + " but holds " +
                           std::to_string(*input.held) + "; the missing pairs read as (0, 0)");
  if (input.numbers_as_text != 0)
    source.notes.push_back(Counted(input.numbers_as_text, "value") + " stored as text read as numbers");
  const TStudyColumns& columns = *input.study;
  source.columns.emplace_back("expr", columns.expr_name.value_or("column 1"));
  for (const std::string& model : columns.model_names) source.columns.emplace_back("calc", model);
  if (columns.set_column) source.columns.emplace_back("set", *columns.set_column);
  if (run.choice.table.choice.id) source.columns.emplace_back("id", ColumnText(run.choice.table.choice.id));
  return source;
}

// The rows each test cell lists with its largest errors, as on the
// companion's page.
constexpr std::size_t kLargestErrors = 10;

// `input`'s figure as SVG into `cell`, or why not.
void RenderInto(present::TPageCell& cell, const TFigureInput& input) {
  const TRendered rendered = RenderFigure(input, TFigureFormat::Svg, PdfDate(SourceDateEpoch()));
  if (rendered.problem) {
    cell.figure_problem = ErrorBoxText(*rendered.problem);
  } else {
    cell.figure_svg = rendered.bytes;
  }
}

// The parity figure of the study's cell `index` drawn alone, or why not.
void PlaceCellFigure(present::TPageCell& cell, const TStudioRun& run, std::size_t index) {
  const TStudyCell& c = run.study->cells[index];
  if (c.agreement.n == 0 || c.agreement.Failure()) {
    cell.figure_problem =
        c.agreement.n == 0 ? "no rows with both an expr and a calc value" : "the run stops before the figure";
    return;
  }
  TFigureDrawing drawing;
  drawing.separator = run.separator;
  RenderInto(cell, ComposeCellFigure(FigureTitle(run.choice.file), *run.input.study, *run.study, index, drawing).input);
}

// The figure of every model on every set, when the study has it.
std::optional<std::string> StudyFigureSvg(const TStudioRun& run) {
  const TStudy& study = *run.study;
  if (study.cells.empty() || FigureGap(study)) return std::nullopt;
  TFigureDrawing drawing;
  drawing.separator = run.separator;
  present::TPageCell figure;
  RenderInto(figure, ComposeStudyFigure(FigureTitle(run.choice.file), *run.input.study, study, drawing).input);
  return figure.figure_svg;
}

double LevelOf(const TStudioRun& run) { return run.choice.level.value_or(TBootstrapOptions{}.level); }

present::TPageInput SectionOf(const TStudioRun& run) {
  present::TPageInput section;
  section.source = SourceOf(run);
  const TStudy& study = *run.study;
  if (study.problem) {
    section.problem = ErrorBoxText(*study.problem);
    return section;
  }
  for (const std::string& note : study.notes) section.source.notes.push_back(note);
  section.best = present::BestModels(study);
  // One figure of every model on every set when the study has it, else each
  // cell's own.
  section.figure_svg = StudyFigureSvg(run);
  const double level = LevelOf(run);
  for (std::size_t i = 0; i < study.cells.size(); ++i) {
    const TStudyCell& c = study.cells[i];
    present::TPageCell cell = present::PageCellOf(c);
    if (c.intervals) present::PlaceIntervals(cell, *c.intervals);
    if (c.agreement_intervals) present::PlaceAnalytic(cell, *c.agreement_intervals, level);
    if (c.comparison) {
      for (present::TPageComparison& row : present::ComparisonRows(c.compared, c.set, *c.comparison, level))
        section.comparisons.push_back(std::move(row));
    }
    if (c.role != TSetRole::Training) cell.largest_errors = present::LargestErrors(*run.input.study, c, kLargestErrors);
    if (!section.figure_svg) PlaceCellFigure(cell, run, i);
    section.cells.push_back(std::move(cell));
  }
  return section;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

const char* FigureKindName(TFigureKind kind) {
  switch (kind) {
    case TFigureKind::Residuals:
      return "residuals";
    case TFigureKind::BlandAltman:
      return "bland-altman";
    case TFigureKind::Williams:
      return "williams";
    case TFigureKind::Parity:
      break;
  }
  return "parity";
}

std::vector<std::string> CompanionFigureArguments(const TStudioRun& run, const TFigureChoice& figure,
                                                  const std::string& target) {
  std::vector<std::string> arguments = CompanionReadArguments(run.choice);
  arguments.insert(arguments.end(), {"--figure", target, "--figure-kind", FigureKindName(figure.kind)});
  if (figure.set) arguments.insert(arguments.end(), {"--figure-set", *figure.set});
  arguments.push_back(run.choice.file);
  return arguments;
}

std::vector<std::string> CompanionPageArguments(const TStudioRun& run, const std::string& target) {
  std::vector<std::string> arguments = CompanionReadArguments(run.choice);
  arguments.insert(arguments.end(), {"--html", target, run.choice.file});
  return arguments;
}

TExport FigureOf(const TStudioRun& run, const TFigureChoice& figure, TFigureFormat format) {
  if (!run.Completed()) return {.bytes = "", .problem = run.problem.value_or("no study")};
  const TStudy& study = *run.study;
  if (const std::optional<std::string> gap = FigureGap(study)) return {.bytes = "", .problem = *gap};
  TFigureDrawing drawing;
  drawing.separator = run.separator;
  drawing.kind = figure.kind;
  drawing.format = format;
  if (run.choice.intervals) drawing.band_level = LevelOf(run);
  if (figure.set) {
    TLabelLists lists;
    if (run.choice.train_labels) lists.training = *run.choice.train_labels;
    if (run.choice.test_labels) lists.test = *run.choice.test_labels;
    drawing.statistics_set = FigureSetNamed(study, *figure.set, lists);
    if (!drawing.statistics_set) return {.bytes = "", .problem = NoFigureSetText("--figure-set", *figure.set, study)};
  }
  const TComposedFigure composed = ComposeStudyFigure(FigureTitle(run.choice.file), *run.input.study, study, drawing);
  TRendered rendered = RenderFigure(composed.input, format, PdfDate(SourceDateEpoch()));
  if (rendered.problem) return {.bytes = "", .problem = ErrorBoxText(*rendered.problem)};
  return {.bytes = std::move(rendered.bytes), .problem = std::nullopt};
}

TExport PageOf(const TStudioRun& run, const std::string& target) {
  if (!run.study) return {.bytes = "", .problem = run.problem.value_or("no study")};
  present::TPage page;
  page.version = VELMORA_VERSION;
  page.date = present::PageDate(SourceDateEpoch(), std::time(nullptr));
  page.separator = run.separator;
  page.command.push_back("velmora-stats");
  for (std::string& argument : CompanionPageArguments(run, target)) page.command.push_back(std::move(argument));
  page.title = FigureTitle(run.choice.file);
  page.inputs.push_back(SectionOf(run));
  return {.bytes = present::HtmlPage(page), .problem = std::nullopt};
}

TExport LongTableOf(const TStudioRun& run) {
  if (!run.Completed()) return {.bytes = "", .problem = run.problem.value_or("no study")};
  return {.bytes = present::LongTableHeader(',') + present::LongTableText(run.choice.file, *run.study, ','),
          .problem = std::nullopt};
}

std::string TabSeparated(const std::vector<std::vector<std::string>>& rows) {
  std::string text;
  for (const std::vector<std::string>& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i) text += '\t';
      const std::string& cell = row[i];
      if (cell.find_first_of("\t\r\n\"") == std::string::npos) {
        text += cell;
        continue;
      }
      text += '"';
      for (const char c : cell) text += c == '"' ? std::string("\"\"") : std::string(1, c);
      text += '"';
    }
    text += '\n';
  }
  return text;
}

std::optional<std::string> WriteExport(const TStudioRun& run, const std::string& target, const std::string& bytes) {
  if (target == run.choice.file || SameFile(target, run.choice.file))
    return target + ": is the input; choose another name";
  if (const int error = ReplaceFile(target, bytes); error != 0) return target + ": " + std::strerror(error);
  return std::nullopt;
}

}  // namespace velmora::studio
