// velmora-stats: the analysis of the Velmora window from the command line.

#include <cstdio>

#include "Companion.h"

int main(int argc, char* argv[]) {
  const int status = velmora::cli::Main(argc, argv, stdout, stderr);
  // Output that could not be written (a full disk, a closed pipe) is a failure too.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("velmora-stats: cannot write standard output\n", stderr);
    return status == velmora::cli::kExitCompleted ? velmora::cli::kExitFailed : status;
  }
  return status;
}
