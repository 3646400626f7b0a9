#include "Companion.h"

#include <new>
#include <string>

#include "JsonLine.h"
#include "PlotPng.h"
#include "Start.h"
#include "TextWindow.h"
#include "data/ExprCalcData.h"
#include "data/LoadData.h"
#include "data/SaveData.h"
#include "window/Failure.h"
#include "window/NumberText.h"
#include "window/RegionalSeparator.h"

namespace velmora::cli {

namespace {

constexpr const char* kStandardInput = "-";
constexpr const char* kOutOfMemory = "Not enough memory for the pairs the file announces";

struct TRunOutcome {
  bool loaded = false;  // LoadData completed
};

// One Start run as the window's dispatch runs it: a failure ends the run and
// is reported, an ended program ends only this run.
TRunOutcome RunOne(TTextWindow& window, const std::string& file) {
  TRunOutcome outcome;
  window.BeginRun(file, file == kStandardInput ? "" : file);
  try {
    if (file.empty()) {
      // The window reads standard input for an empty name; here that is
      // "-", and an empty argument names no file.
      window.ShowInfo(NotFoundNotice(file));
      window.EndProgram();
    }
    LoadData();
    outcome.loaded = true;
    StartAfterLoad();
  } catch (const EProgramEnded&) {
  } catch (const EFailure& failure) {
    window.ShowError(ErrorBoxText(failure.what()));
  } catch (const std::bad_alloc&) {
    window.ShowError(ErrorBoxText(kOutOfMemory));
  }
  window.EndRun();
  return outcome;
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

bool SavePlot(const TTextWindow& window, const std::string& target, std::FILE* errors) {
  if (const std::optional<std::string> problem = WritePlotPng(window.Surface(), target)) {
    ReportOutputProblem(errors, target, *problem);
    return false;
  }
  return true;
}

void PrintHeader(const TOptions& options, std::size_t index, std::FILE* out) {
  if (options.json || options.files.size() < 2) return;
  if (index > 0) std::fputc('\n', out);
  std::fprintf(out, "==> %s <==\n", options.files[index].c_str());
}

}  // namespace

int RunFiles(const TOptions& options, std::FILE* out, std::FILE* errors) {
  SetCapacity(options.max_pairs);
  TTextWindow window(options.json ? nullptr : out, errors, options.plot_file.has_value());
  SetWindow(window);
  bool all_completed = true;
  for (std::size_t i = 0; i < options.files.size(); ++i) {
    const std::string& file = options.files[i];
    PrintHeader(options, i, out);
    const TRunOutcome outcome = RunOne(window, file);
    all_completed = all_completed && window.Shown().Completed();
    if (options.json) {
      std::fputs(JsonLine(CollectValues(file, window.Shown())).c_str(), out);
      std::fputc('\n', out);
    }
    std::fflush(out);
    // The plot is written once its stages have drawn, also after a later
    // failure; the data set once it has been read, whatever followed.
    if (options.plot_file && window.Shown().plot) {
      all_completed = SavePlot(window, *options.plot_file, errors) && all_completed;
    }
    if (options.save_as_file && outcome.loaded) {
      all_completed = SaveDataSet(*options.save_as_file, errors) && all_completed;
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
      return RunFiles(parsed.options, out, errors);
  }
  return kExitCompleted;
}

}  // namespace velmora::cli
