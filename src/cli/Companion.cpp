#include "Companion.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "OutputTargets.h"
#include "RunInput.h"
#include "RunRecord.h"
#include "StudyRun.h"
#include "TerminalText.h"
#include "input/ReadInput.h"
#include "io/ReplaceFile.h"
#include "numeric/Failure.h"
#include "outputs/FigureOutput.h"
#include "outputs/HtmlOutput.h"
#include "outputs/IntervalText.h"
#include "outputs/JsonLine.h"
#include "outputs/PlotPng.h"
#include "outputs/ReportText.h"
#include "outputs/ResidualsTable.h"
#include "outputs/SaveAs.h"
#include "outputs/SaveAsExact.h"
#include "outputs/Texts.h"
#include "outputs/TidyTable.h"
#include "text/RegionalSeparator.h"

namespace velmora::cli {

namespace {

// "1 row ...", "3 rows ...": a count and a noun.
std::string Counted(std::int64_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// The window's texts of the run (unless JSON), then its problem.
void PrintRun(const TRunRecord& record, const TRunRequest& request, std::FILE* out, TDiagnostics& diagnostics) {
  if (request.TextsShown()) {
    for (const std::string& text : WindowTexts(record, request.separator)) {
      std::fputs(text.c_str(), out);
      std::fputc('\n', out);
    }
  }
  if (record.problem) diagnostics.Fail(record.file, *record.problem);
}

// The report of a run that read its data: its block of text (unless JSON),
// a sentence on standard error for each reason a value is undefined, and the
// JSON object's text.
std::string WriteReport(const TRunRecord& record, const TStudyCell& cell, const TRunRequest& request,
                        const TBootstrapIntervals* intervals, std::FILE* out, TDiagnostics& diagnostics) {
  const TReport& report = *cell.report;
  const TLargestErrorPlace place{cell.max_error_line, request.input.table.choice.id.has_value(), cell.max_error_id};
  if (request.TextsShown()) std::fputs(ReportText(report, place, request.separator, intervals).c_str(), out);
  for (const std::string& sentence : UndefinedSentences(report)) diagnostics.Note(record.file, sentence);
  return ReportJson(report, place);
}

// The intervals' block of text (unless JSON) and their notes.
void WriteIntervals(const TRunRecord& record, const TStudyCell& cell, const TRunRequest& request, std::FILE* out,
                    TDiagnostics& diagnostics) {
  if (request.TextsShown()) {
    std::fputs(IntervalText(*cell.intervals, *cell.agreement_intervals, request.separator).c_str(), out);
  }
  for (const std::string& note : IntervalNotes(*cell.intervals)) diagnostics.Note(record.file, note);
}

void PrintHeader(const TRunRequest& request, std::size_t index, std::FILE* out) {
  if (!request.TextsShown() || request.files.size() < 2) return;
  if (index > 0) std::fputc('\n', out);
  std::fprintf(out, "==> %s <==\n", TerminalText(request.files[index]).c_str());
}

// The outputs written to files, each once its run got far enough: the plot
// once its stages drew (the data were read), the data set once read, the
// figure of a completed run only.
void WriteFiles(const TRunRecord& record, const TRunRequest& request, TDiagnostics& diagnostics) {
  if (request.outputs.plot_file && record.input.loaded) {
    if (const std::optional<std::string> problem = WritePlotPng(PlotOfRun(record), *request.outputs.plot_file)) {
      diagnostics.Fail(*request.outputs.plot_file, *problem);
    }
  }
  if (request.outputs.save_as_file && record.input.loaded) SaveAs(record, *request.outputs.save_as_file, diagnostics);
  if (request.outputs.save_as_exact_file && record.input.loaded) {
    SaveAsExact(record, *request.outputs.save_as_exact_file, diagnostics);
  }
  if (request.outputs.figure_file && record.Completed()) {
    SaveFigure(record, request.outputs, request.separator, BandLevel(request), diagnostics);
  }
}

// A workbook's numbers stored as text are read as numbers, and said so.
void NoteNumbersAsText(const std::string& file, const TInputData& input, TDiagnostics& diagnostics) {
  if (input.numbers_as_text == 0) return;
  diagnostics.Note(file, Counted(input.numbers_as_text, "value") + " stored as text read as " +
                             (input.numbers_as_text == 1 ? "a number" : "numbers"));
}

// The rows of --residuals of every file: on standard output for "-", else
// into its file.
void WriteResiduals(const TDomainRequest& domain, const std::string& rows, std::FILE* out, TDiagnostics& diagnostics) {
  const std::string& file = *domain.residuals_file;
  const std::string table = ResidualsHeader(ResidualsDelimiter(file)) + rows;
  if (file == kStandardStream) {
    std::fwrite(table.data(), 1, table.size(), out);
    std::fflush(out);
  } else if (const int error = ReplaceFile(file, table); error != 0) {
    diagnostics.Fail(file, SystemErrorText(error));
  }
}

}  // namespace

int RunFiles(const TRunRequest& request, std::FILE* out, std::FILE* errors) {
  TDiagnostics diagnostics(out, errors);
  // Refused before any input is read or any output written.
  if (const std::optional<std::string> clash = OutputClash(request)) {
    diagnostics.RefuseRequest(*clash);
    return diagnostics.ExitStatus();
  }
  const bool html = request.outputs.html_file.has_value();
  std::optional<THtmlOutput> page;
  if (html) page.emplace(request);
  std::optional<std::vector<double>> training;
  if (request.report.train_file) {
    // A training set is observed values alone: its calc column is not read.
    TReadOptions table = request.input.table;
    table.choice.calc_needed = false;
    table.choice.id.reset();
    TInputData read = ReadInput(*request.report.train_file, FormatOf(request, *request.report.train_file), table,
                                request.input.max_pairs, nullptr, html);
    if (!read.loaded) {
      diagnostics.Fail(*request.report.train_file, *read.problem);
      return diagnostics.ExitStatus();
    }
    if (read.skipped && *read.skipped != 0) {
      diagnostics.Note(*request.report.train_file, Counted(*read.skipped, "row") + " without a value skipped");
    }
    NoteNumbersAsText(*request.report.train_file, read, diagnostics);
    if (page) page->SetTraining(*request.report.train_file, read);
    training = std::move(read.expr);
  }
  const TStudyRequest study_request =
      StudyRequestOf(request, training ? std::optional<std::span<const double>>(*training) : std::nullopt);
  TTables tables;         // the long and wide rows of every file
  std::string residuals;  // the --residuals rows of every file
  for (std::size_t i = 0; i < request.files.size(); ++i) {
    const std::string& file = request.files[i];
    PrintHeader(request, i, out);
    const TRunRecord record = RunInput(file, request, study_request);
    // A call without --report shows the study without the values its page
    // alone asked for.
    std::optional<TStudy> without_report;
    if (record.study && study_request.report && !request.report.enabled) without_report = WithoutReport(*record.study);
    const TStudy* shown = without_report ? &*without_report : record.study ? &*record.study : nullptr;
    if (record.IsStudyTable()) {
      if (shown) {
        WriteStudy(record, *shown, request, out, diagnostics, tables);
        if (request.domain.residuals_file && record.input.study) {
          residuals +=
              ResidualsRows(file, *shown, *record.input.study, ResidualsDelimiter(*request.domain.residuals_file));
        }
      } else {
        diagnostics.Fail(file, record.problem.value_or(""));
      }
      NoteNumbersAsText(file, record.input, diagnostics);
      if (page) page->AddRun(record);
      continue;
    }
    PrintRun(record, request, out, diagnostics);
    if (record.input.held) {
      diagnostics.Note(file, "the file announces " + Counted(*record.input.count, "pair") + " but holds " +
                                 std::to_string(*record.input.held) + "; the missing pairs read as (0, 0)");
    }
    if (record.input.skipped && *record.input.skipped != 0) {
      diagnostics.Note(file, Counted(*record.input.skipped, "row") + " without a value skipped");
    }
    NoteNumbersAsText(file, record.input, diagnostics);
    // The report runs once the data file was read, also after a later stage
    // failed.
    const TStudyCell* cell = shown && shown->cells.size() == 1 ? &shown->cells.front() : nullptr;
    if (cell && cell->intervals) WriteIntervals(record, *cell, request, out, diagnostics);
    std::optional<std::string> report;
    if (cell && cell->report) {
      report = WriteReport(record, *cell, request, cell->intervals ? &*cell->intervals : nullptr, out, diagnostics);
    }
    if (request.outputs.json) {
      TRunValues values = ValuesOf(record);
      values.has_report = request.report.enabled;
      values.report = report;
      if (cell && cell->intervals) {
        values.ci = CiJson(*cell->intervals, *cell->agreement_intervals);
        values.agreement = AgreementJson(*cell->agreement_intervals);
      }
      std::fputs(JsonLine(values).c_str(), out);
      std::fputc('\n', out);
    }
    std::fflush(out);
    WriteFiles(record, request, diagnostics);
    if (page) page->AddRun(record);
    if (cell) AddTables(file, *shown, request.study, tables);
  }
  WriteTables(request.study, tables, out, diagnostics);
  if (request.domain.residuals_file) WriteResiduals(request.domain, residuals, out, diagnostics);
  if (page) page->Write(diagnostics);
  return diagnostics.ExitStatus();
}

int Main(int argc, char* argv[], std::FILE* out, std::FILE* errors) {
  TParsed parsed = ParseArguments(argc, argv);
  switch (parsed.command) {
    case TCommand::Help:
      std::fputs(HelpText().c_str(), out);
      break;
    case TCommand::Version:
      std::fputs(VersionText().c_str(), out);
      break;
    case TCommand::UsageError: {
      TDiagnostics diagnostics(nullptr, errors);
      diagnostics.UsageError(parsed.error, UsageText());
      return diagnostics.ExitStatus();
    }
    case TCommand::Run:
      parsed.request.separator = RegionalDecimalSeparator();
      parsed.request.arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
      return RunFiles(parsed.request, out, errors);
  }
  return kExitCompleted;
}

}  // namespace velmora::cli
