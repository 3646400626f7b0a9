#pragma once
// The run loop of velmora-stats: for each input, its record (the data as
// read and the analysis value), then the outputs the request asks for.

#include <cstdio>

#include "Diagnostics.h"
#include "Options.h"

namespace velmora::cli {

// Runs every file of `request`; texts and JSON lines go to `out`, problems
// to `errors`. Returns the exit status: 0 when every run completed and every
// output was written, else 1.
int RunFiles(const TRunRequest& request, std::FILE* out, std::FILE* errors);

// The whole command: arguments, decimal separator, runs, exit status.
int Main(int argc, char* argv[], std::FILE* out, std::FILE* errors);

}  // namespace velmora::cli
