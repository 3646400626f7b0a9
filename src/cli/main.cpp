// velmora-stats: the analysis of the Velmora window from the command line.

#include <csignal>
#include <cstdio>

#include "Companion.h"
#include "Diagnostics.h"

int main(int argc, char* argv[]) {
  // A file size limit makes a write fail with its error instead of ending
  // the program part way, so the old file and the exit status stay honest.
  std::signal(SIGXFSZ, SIG_IGN);
  const int status = velmora::cli::Main(argc, argv, stdout, stderr);
  // Output that could not be written (a full disk, a closed pipe) is a failure too.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    velmora::cli::TDiagnostics diagnostics(nullptr, stderr);
    diagnostics.FailWithoutSubject("cannot write standard output");
    return status == velmora::cli::kExitCompleted ? diagnostics.ExitStatus() : status;
  }
  return status;
}
