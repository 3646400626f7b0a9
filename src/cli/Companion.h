#pragma once
// The run loop of velmora-stats: one Start run per file through the text
// window, then the outputs the options ask for.

#include <cstdio>
#include <span>
#include <string>

#include "Figure.h"
#include "Options.h"
#include "results/RunResults.h"

namespace velmora::cli {

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs every file of `options`; texts and JSON lines go to `out`, problems
// to `errors`. Returns the exit status: 0 when every run completed and every
// output was written, else 1. Sets the data set's capacity to --max-pairs.
int RunFiles(const TOptions& options, std::FILE* out, std::FILE* errors);

// The figure's input for the run just ended on `file` (as the user named it):
// its columns, the window's texts of its `results` and the RMSE for the
// legend, the axes' names from a table's header, the texts' separator.
TFigureInput FigureInputOfRun(const std::string& file, const TRunResults& results, std::span<const double> expr,
                              std::span<const double> calc, char separator);

// The whole command: arguments, decimal separator, runs, exit status.
int Main(int argc, char* argv[], std::FILE* out, std::FILE* errors);

}  // namespace velmora::cli
