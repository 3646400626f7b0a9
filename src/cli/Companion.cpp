#include "Companion.h"

#include <cstdlib>
#include <new>
#include <string>

#include "Figure.h"
#include "FigureModule.h"
#include "InputFile.h"
#include "JsonLine.h"
#include "PlotPng.h"
#include "ReportText.h"
#include "Start.h"
#include "TextWindow.h"
#include "TrainingData.h"
#include "data/ExactText.h"
#include "data/ExprCalcData.h"
#include "data/LoadData.h"
#include "data/SaveData.h"
#include "data/TableFormat.h"
#include "io/ReplaceFile.h"
#include "numeric/Failure.h"
#include "report/Report.h"
#include "results/RunResults.h"
#include "text/NumberText.h"
#include "text/RegionalSeparator.h"
#include "text/ResultTexts.h"
#include "window/DecimalSeparator.h"
#include "window/RunPolicy.h"

namespace velmora::cli {

namespace {

// One Start run as the window's dispatch runs it, on an analysis of its own:
// a failure ends the run and is reported, an ended program ends only this
// run. True when it completed.
bool RunOne(TTextWindow& window, const std::string& file) {
  ResetAnalysis();
  window.BeginRun(file, file == kStandardInput ? "" : file);
  SetDataFileOpener([&](const std::string&) { return OpenInput(window, file); });
  const TRunOutcome outcome = RunHandler(window, Start);
  SetDataFileOpener(nullptr);
  window.EndRun();
  return outcome == TRunOutcome::Completed;
}

void ReportOutputProblem(std::FILE* errors, const std::string& output, const std::string& message) {
  std::fprintf(errors, "velmora-stats: %s: %s\n", output.c_str(), ErrorBoxText(message).c_str());
}

bool SaveDataSet(const std::string& target, std::FILE* errors) {
  try {
    SaveDataTo(target);
    return true;
  } catch (const EFailure& failure) {
    ReportOutputProblem(errors, target, failure.what());
    return false;
  }
}

// The pairs-format file whose values read back to the doubles of the data set.
bool SaveExactDataSet(const std::string& target, std::FILE* errors) {
  if (const int error_code = ReplaceFile(target, ExactDataFileText(ExprColumn(), CalcColumn())); error_code != 0) {
    ReportOutputProblem(errors, target, SystemErrorMessage(error_code));
    return false;
  }
  return true;
}

// "1 row ...", "3 rows ...": a count and a noun.
std::string Counted(std::int64_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

void ReportSkippedRows(const std::string& file, std::FILE* errors) {
  if (!RunResults.skipped || *RunResults.skipped == 0) return;
  std::fprintf(errors, "velmora-stats: %s: %s without a value skipped\n", file.c_str(),
               Counted(*RunResults.skipped, "row").c_str());
}

// The fixed-width form keeps 3 decimals: say how many values that changed.
void ReportRoundedValues(const std::string& file, std::FILE* errors) {
  const std::int64_t rounded = CountRoundedValues(ExprColumn(), CalcColumn());
  if (rounded == 0) return;
  std::fprintf(errors, "velmora-stats: %s: %s rounded to 3 decimals by --save-as\n", file.c_str(),
               Counted(rounded, "value").c_str());
}

bool SavePlot(const TTextWindow& window, const std::string& target, std::FILE* errors) {
  if (const std::optional<std::string> problem = WritePlotPng(window.Surface(), target)) {
    ReportOutputProblem(errors, target, *problem);
    return false;
  }
  return true;
}

// The figure of the run just completed on `file`, drawn and written.
bool SaveFigure(const TOptions& options, const std::string& file, std::FILE* errors) {
  const std::string& target = *options.outputs.figure_file;
  const TFigureFormat format = FigureFormatOf(target).value_or(TFigureFormat::Svg);
  const int side = DefaultFigureSide(format);
  const TFigureSize size = options.outputs.figure_size.value_or(TFigureSize{side, side});
  TFigureInput input = FigureInputOfRun(file, RunResults, ExprColumn(), CalcColumn(), DecimalSeparator());
  input.width = size.width;
  input.height = size.height;
  const TRendered rendered = RenderFigureInModule(input, format, PdfDate(std::getenv("SOURCE_DATE_EPOCH")));
  if (rendered.problem) {
    ReportOutputProblem(errors, target, *rendered.problem);
    return false;
  }
  if (const int error = ReplaceFile(target, rendered.bytes); error != 0) {
    ReportOutputProblem(errors, target, SystemErrorMessage(error));
    return false;
  }
  return true;
}

// The values the window's stages left for the report to show as they are.
TWindowValues WindowValues(const TRunResults& results) {
  return {results.r2, results.ccc, results.rm2_expr_on_calc, results.rm2_calc_on_expr, results.rm2};
}

// The report of the data set just read: its block of text (unless JSON),
// a sentence on standard error for each reason a value is undefined, and the
// JSON object's text.
std::string WriteReport(const std::string& file, const std::optional<std::vector<double>>& training, bool json,
                        std::FILE* out, std::FILE* errors) {
  const TReport report = ExternalValidationReport(
      ExprColumn(), CalcColumn(), training ? std::optional<std::span<const double>>(*training) : std::nullopt,
      WindowValues(RunResults));
  if (!json) std::fputs(ReportText(report).c_str(), out);
  for (const std::string& sentence : UndefinedSentences(report)) {
    std::fprintf(errors, "velmora-stats: %s: %s\n", file.c_str(), sentence.c_str());
  }
  return ReportJson(report);
}

void PrintHeader(const TOptions& options, std::size_t index, std::FILE* out) {
  if (options.outputs.json || options.files.size() < 2) return;
  if (index > 0) std::fputc('\n', out);
  std::fprintf(out, "==> %s <==\n", options.files[index].c_str());
}

}  // namespace

int RunFiles(const TOptions& options, std::FILE* out, std::FILE* errors) {
  std::optional<std::vector<double>> training;
  if (options.report.train_file) {
    TTrainingValues read = ReadTrainingFile(*options.report.train_file, FormatOf(options, *options.report.train_file),
                                            options.input.table, options.input.max_pairs);
    if (!read.values) {
      std::fprintf(errors, "velmora-stats: %s: %s\n", options.report.train_file->c_str(), read.problem.c_str());
      return kExitFailed;
    }
    training = std::move(read.values);
  }
  SetCapacity(options.input.max_pairs);
  TTextWindow window(options.outputs.json ? nullptr : out, errors, options.outputs.plot_file.has_value());
  SetWindow(window);
  bool all_completed = true;
  for (std::size_t i = 0; i < options.files.size(); ++i) {
    const std::string& file = options.files[i];
    const TInputFormat format = FormatOf(options, file);
    SetInputFormat(format, options.input.table);
    PrintHeader(options, i, out);
    const bool completed = RunOne(window, file);
    all_completed = completed && all_completed;
    ReportSkippedRows(file, errors);
    // The report runs once the data file was read, also after a later stage
    // failed.
    std::optional<std::string> report;
    if (options.report.enabled && RunResults.loaded)
      report = WriteReport(file, training, options.outputs.json, out, errors);
    if (options.outputs.json) {
      TRunValues values = CollectValues(file, window.Problem());
      values.has_report = options.report.enabled;
      values.report = report;
      values.format = FormatName(format);
      if (format == TInputFormat::Pairs) values.skipped = 0;
      std::fputs(JsonLine(values).c_str(), out);
      std::fputc('\n', out);
    }
    std::fflush(out);
    // The plot is written once its stages have drawn, also after a later
    // failure; the data set once it has been read, whatever followed.
    if (options.outputs.plot_file && RunResults.plot_begun) {
      all_completed = SavePlot(window, *options.outputs.plot_file, errors) && all_completed;
    }
    if (options.outputs.save_as_file && RunResults.loaded) {
      const bool saved = SaveDataSet(*options.outputs.save_as_file, errors);
      if (saved) ReportRoundedValues(file, errors);
      all_completed = saved && all_completed;
    }
    if (options.outputs.save_as_exact_file && RunResults.loaded) {
      all_completed = SaveExactDataSet(*options.outputs.save_as_exact_file, errors) && all_completed;
    }
    // The figure shows the whole run's results: only a completed run has one.
    if (options.outputs.figure_file && completed) {
      all_completed = SaveFigure(options, file, errors) && all_completed;
    }
  }
  return all_completed ? kExitCompleted : kExitFailed;
}

int Main(int argc, char* argv[], std::FILE* out, std::FILE* errors) {
  const TParsed parsed = ParseArguments(argc, argv);
  switch (parsed.command) {
    case TCommand::Help:
      std::fputs(HelpText().c_str(), out);
      break;
    case TCommand::Version:
      std::fputs(VersionText().c_str(), out);
      break;
    case TCommand::UsageError:
      std::fprintf(errors, "velmora-stats: %s\n%sTry 'velmora-stats --help' for more information.\n",
                   parsed.error.c_str(), UsageText().c_str());
      return kExitUsage;
    case TCommand::Run:
      SetDecimalSeparator(RegionalDecimalSeparator());
      return RunFiles(parsed.request, out, errors);
  }
  return kExitCompleted;
}

TFigureInput FigureInputOfRun(const std::string& file, const TRunResults& results, std::span<const double> expr,
                              std::span<const double> calc, char separator) {
  TFigureInput input;
  input.expr = expr;
  input.calc = calc;
  input.title = FigureTitle(file);
  // A table's header names the axes; a pairs file has none.
  if (results.expr_column) input.expr_title = *results.expr_column;
  if (results.calc_column) input.calc_title = *results.calc_column;
  if (results.n) input.legend.push_back(CountText(*results.n));
  if (results.r) input.legend.push_back(R2Text(*results.r, separator));
  if (results.ccc) input.legend.push_back(CCCText(*results.ccc, separator));
  if (results.iic) input.legend.push_back(IICText(*results.iic, separator));
  if (results.rm2_expr_on_calc && results.rm2_calc_on_expr) {
    input.legend.push_back(RmSquaredText(*results.rm2_expr_on_calc, *results.rm2_calc_on_expr, separator));
  }
  input.rmse = Rmse(expr, calc);
  input.separator = separator;
  return input;
}

}  // namespace velmora::cli
