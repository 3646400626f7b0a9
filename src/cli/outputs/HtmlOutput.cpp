#include "outputs/HtmlOutput.h"

#include <cstdlib>
#include <ctime>

#include "BestModels.h"
#include "FigureComposition.h"
#include "FigureLoader.h"
#include "LargestErrors.h"
#include "PageIntervals.h"
#include "StudyCells.h"
#include "io/ReplaceFile.h"
#include "numeric/Failure.h"
#include "outputs/FigureOutput.h"
#include "outputs/ReportText.h"
#include "study/Study.h"

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "unknown"
#endif

namespace velmora::cli {

namespace {

// The rows each test cell lists with its largest errors.
constexpr std::size_t kLargestErrors = 10;

std::string Counted(std::int64_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string ColumnText(const std::optional<TColumnRef>& ref, const char* fallback) {
  if (!ref) return fallback;
  return ref->number > 0 ? "column " + std::to_string(ref->number) : ref->name;
}

// The parity figure of `input` as SVG, or why not.
void RenderInto(present::TPageCell& cell, const TFigureInput& input) {
  const TRendered rendered = RenderFigureInModule(input, TFigureFormat::Svg, PdfDate(std::getenv("SOURCE_DATE_EPOCH")));
  if (rendered.problem) {
    cell.figure_problem = ErrorBoxText(*rendered.problem);
  } else {
    cell.figure_svg = rendered.bytes;
  }
}

present::TPageSource SourceOf(const std::string& file, TInputFormat format, const TInputData& input) {
  present::TPageSource source;
  source.name = file == "-" ? "- (standard input)" : file;
  source.size = input.size;
  source.sha256 = input.sha256;
  source.format = FormatName(format);
  source.sheet = input.sheet;
  if (input.skipped && *input.skipped != 0) {
    source.notes.push_back(Counted(*input.skipped, "row") + " without a value (empty or a missing word) skipped");
  }
  if (input.held) {
    source.notes.push_back("the file announces " + Counted(input.count.value_or(0), "pair") + " but holds " +
                           std::to_string(*input.held) + "; the missing pairs read as (0, 0)");
  }
  if (input.numbers_as_text != 0) {
    source.notes.push_back(Counted(input.numbers_as_text, "value") + " stored as text read as numbers");
  }
  return source;
}

}  // namespace

THtmlOutput::THtmlOutput(const TRunRequest& request) : request_(request) {
  page_.version = VELMORA_VERSION;
  page_.date = present::PageDate(std::getenv("SOURCE_DATE_EPOCH"), std::time(nullptr));
  page_.separator = request.separator;
  page_.command.push_back("velmora-stats");
  page_.command.insert(page_.command.end(), request.arguments.begin(), request.arguments.end());
  std::string title;
  for (const std::string& file : request.files) title += (title.empty() ? "" : ", ") + FigureTitle(file);
  page_.title = title;
}

void THtmlOutput::SetTraining(const std::string& file, const TInputData& training) {
  present::TPageSource source = SourceOf(file, FormatOf(request_, file), training);
  source.columns.emplace_back("expr",
                              training.expr_column.value_or(ColumnText(request_.input.table.choice.expr, "column 1")));
  page_.training = std::move(source);
}

void THtmlOutput::AddRun(const TRunRecord& record) {
  const double level = request_.intervals.Options(false).level;
  present::TPageInput section;
  const TInputData& data = record.input;
  section.source = SourceOf(record.file, record.format, data);
  if (!record.IsStudyTable()) {
    section.source.columns.emplace_back(
        "expr", data.expr_column.value_or(ColumnText(request_.input.table.choice.expr, "column 1")));
    section.source.columns.emplace_back(
        "calc", data.calc_column.value_or(ColumnText(request_.input.table.choice.calc, "column 2")));
    if (request_.input.table.choice.id)
      section.source.columns.emplace_back("id", ColumnText(request_.input.table.choice.id, ""));
    const TStudyCell* plain = record.Plain();
    if (!data.loaded || !plain) {
      section.problem = record.problem.value_or("the input could not be read");
      page_.inputs.push_back(std::move(section));
      return;
    }
    present::TPageCell cell = present::PageCellOf(*plain);
    // A plain run's cell has neither set nor role; the source's notes give
    // its skipped rows.
    cell.model = data.calc_column.value_or("calc");
    cell.skipped = 0;
    if (plain->intervals) present::PlaceIntervals(cell, *plain->intervals);
    if (plain->agreement_intervals) present::PlaceAnalytic(cell, *plain->agreement_intervals, level);
    if (data.study) cell.largest_errors = present::LargestErrors(*data.study, *plain, kLargestErrors);
    if (record.Completed()) {
      RenderInto(cell, FigureInputOf(record, request_.separator));
    } else {
      cell.figure_problem = "the run stops before the figure: " + record.problem.value_or("");
    }
    section.cells.push_back(std::move(cell));
    page_.inputs.push_back(std::move(section));
    return;
  }
  const TStudyColumns& columns = *data.study;
  section.source.columns.emplace_back("expr", columns.expr_name.value_or("column 1"));
  for (const std::string& model : columns.model_names) section.source.columns.emplace_back("calc", model);
  if (columns.set_column) section.source.columns.emplace_back("set", *columns.set_column);
  if (request_.input.table.choice.id)
    section.source.columns.emplace_back("id", ColumnText(request_.input.table.choice.id, ""));
  const TStudy& study = *record.study;
  if (study.problem) {
    section.problem = ErrorBoxText(*study.problem);
    page_.inputs.push_back(std::move(section));
    return;
  }
  for (const std::string& note : study.notes) section.source.notes.push_back(note);
  section.best = present::BestModels(study);
  // One figure of every model on every set when the study has it, else each
  // cell's own.
  const bool one_figure = !study.cells.empty() && !FigureGap(study).has_value();
  if (one_figure) {
    TFigureDrawing drawing;
    drawing.separator = request_.separator;
    present::TPageCell figure;
    RenderInto(figure, ComposeStudyFigure(FigureTitle(record.file), columns, study, drawing).input);
    if (figure.figure_svg) section.figure_svg = std::move(figure.figure_svg);
  }
  for (std::size_t i = 0; i < study.cells.size(); ++i) {
    const TStudyCell& c = study.cells[i];
    present::TPageCell cell = present::PageCellOf(c);
    if (c.intervals) present::PlaceIntervals(cell, *c.intervals);
    if (c.agreement_intervals) present::PlaceAnalytic(cell, *c.agreement_intervals, level);
    if (c.comparison) {
      for (present::TPageComparison& row : present::ComparisonRows(c.compared, c.set, *c.comparison, level))
        section.comparisons.push_back(std::move(row));
    }
    if (c.role != TSetRole::Training) cell.largest_errors = present::LargestErrors(columns, c, kLargestErrors);
    if (section.figure_svg) {
      // Drawn in the study's figure.
    } else if (c.agreement.n > 0 && !c.agreement.Failure()) {
      // The cell's pairs drawn alone, as --figure draws a run of them.
      TFigureDrawing drawing;
      drawing.separator = request_.separator;
      RenderInto(cell, ComposeCellFigure(FigureTitle(record.file), columns, study, i, drawing).input);
    } else {
      cell.figure_problem =
          c.agreement.n == 0 ? "no rows with both an expr and a calc value" : "the run stops before the figure";
    }
    section.cells.push_back(std::move(cell));
  }
  page_.inputs.push_back(std::move(section));
}

bool THtmlOutput::Write(TDiagnostics& diagnostics) const {
  const std::string& target = *request_.outputs.html_file;
  if (const int error = ReplaceFile(target, present::HtmlPage(page_)); error != 0) {
    diagnostics.Fail(target, SystemErrorText(error));
    return false;
  }
  return true;
}

}  // namespace velmora::cli
