#pragma once
// The files a request writes, with the options that name them, and the check
// that none of them is an input of the same command or another output's file.

#include <optional>
#include <string>
#include <vector>

#include "RunRequest.h"

namespace velmora::cli {

// One output file as the user named it: the option ("--plot") and the name.
struct TOutputTarget {
  std::string option;
  std::string file;
};

// The refusal of two outputs on standard output (--json and --table -), or
// of "-" for an output that only writes files; nothing when there is none.
std::optional<std::string> StandardOutputClash(const TRunRequest& request);

// Every output file of the request, in the order of the options' rows. An
// output added later is covered by the check once it is listed here.
std::vector<TOutputTarget> OutputTargetsOf(const TRunRequest& request);

// The first output that would replace an input (a FILE or --train) or whose
// file another output also names, worded for the user; nothing when none
// does. Two names are one file when they are the same device and inode of an
// existing file or resolve to the same path; the input "-" is the file
// standard input is, when that is a regular file. Outputs named as
// a descriptor (/dev/stdout, /dev/fd/N, ...) or as "-" go to a stream and
// replace nothing. StandardOutputClash's refusals come first.
std::optional<std::string> OutputClash(const TRunRequest& request);

}  // namespace velmora::cli
