// Feeds arbitrary bytes as a data file through the whole Start sequence and
// checks the outcome: four results or exactly one failure message of the
// window, every number text well formed, nothing stored past the capacity,
// and the same transcript for the same bytes.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "DataSetState.h"
#include "NumberTextRules.h"
#include "Recorder.h"
#include "Start.h"
#include "WindowRecord.h"

namespace {

using velmora::support::TRecorder;

void Check(bool condition, const char* what, const std::vector<std::string>& log) {
  if (condition) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  for (const std::string& line : log) std::fprintf(stderr, "  | %s\n", line.c_str());
  std::abort();
}

bool IsWindowFailure(const std::string& text) {
  static const std::regex known(
      "Invalid floating point operation\\.|Floating point division by zero\\.|Floating point overflow\\.|"
      "Invalid numeric input\\.|File not found\\.|Invalid filename\\.|Too many open files\\.|"
      "File access denied\\.|I/O error [0-9]+\\.|The file holds [0-9]+ pairs; at most 1000 can be read\\.");
  return std::regex_match(text, known);
}

bool IsRangeNotice(const std::string& text) {
  static const std::regex shape(
      "min\\(expr\\)=(\\S+)  max\\(expr\\)=(\\S+)  min\\(calc\\)=(\\S+)  max\\(calc\\)=(\\S+)");
  std::smatch match;
  if (!std::regex_match(text, match, shape)) return false;
  for (int i = 1; i <= 4; ++i) {
    if (!velmora::fuzzing::IsNumberText(match[i].str(), 3, '.')) return false;
  }
  return true;
}

bool IsResult(const std::string& entry, const char* field, const char* label) {
  const std::string prefix = std::string("result ") + field + " " + label;
  return entry.starts_with(prefix) && velmora::fuzzing::IsNumberText(entry.substr(prefix.size()), 4, '.');
}

struct TRun {
  std::vector<std::string> log;
  std::vector<std::uint32_t> pixels;
};

// One Start on the recorder, its log emptied and its surface made white
// again; `run` and the recorder keep their storage from one input to the
// next, which saves most of the time of a run.
void RunStart(const std::string& file_name, TRun& run) {
  static TRecorder window;
  // The plot square with the two pixels the markers reach beyond it.
  static const velmora::TSurface blank(0xFFFFFF, 303, 303);
  velmora::support::ResetDataSet();
  window.log.clear();
  window.canvas.surface = blank;
  window.file_name = file_name;
  window.Run(velmora::Start);
  const velmora::TSurface& surface = window.canvas.surface;
  run.log = window.log;
  run.pixels.assign(surface.Data(), surface.Data() + surface.Width() * surface.Height());
}

void CheckTranscript(const std::vector<std::string>& log) {
  Check(!log.empty(), "a run shows something", log);
  std::size_t errors = 0;
  for (const std::string& entry : log) {
    if (entry.starts_with("error ")) {
      ++errors;
      Check(IsWindowFailure(entry.substr(6)), "a failure message of the window", log);
    } else if (entry.starts_with("info ")) {
      Check(IsRangeNotice(entry.substr(5)), "the range notice", log);
    } else if (entry.starts_with("count ")) {
      Check(std::regex_match(entry, std::regex("count n=-?[0-9]+")), "the count label", log);
    }
  }
  Check(errors <= 1, "at most one failure", log);
  if (errors == 1) {
    Check(log.back().starts_with("error "), "the failure ends the run", log);
    return;
  }
  Check(log.size() >= 4, "four results", log);
  const std::size_t n = log.size();
  Check(IsResult(log[n - 4], "Edit8", "R2              = "), "R2 text", log);
  Check(IsResult(log[n - 3], "Edit10", "CCC            = "), "CCC text", log);
  Check(IsResult(log[n - 2], "Edit12", "IIC              = "), "IIC text", log);
  Check(IsResult(log[n - 1], "Edit11", "<Rm^2>     = "), "rm2 text", log);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int fd = memfd_create("velmora-fuzz", 0);
  if (fd < 0) std::abort();
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  const std::string name = "/proc/self/fd/" + std::to_string(fd);

  static TRun first, second;
  RunStart(name, first);
  CheckTranscript(first.log);
  Check(velmora::ExprCalcData.Expr.size() == 1000 && velmora::ExprCalcData.Calc.size() == 1000,
        "nothing stored past the capacity", first.log);
  RunStart(name, second);
  Check(second.log == first.log, "the same transcript twice", second.log);
  Check(second.pixels == first.pixels, "the same picture twice", second.log);
  return 0;
}
