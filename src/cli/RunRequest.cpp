// The request's one rule of its own: the format a file is read in.

#include "RunRequest.h"

namespace velmora::cli {

TInputFormat FormatOf(const TRunRequest& request, const std::string& file) {
  if (request.input.format) return *request.input.format;
  if (file == "-") return TInputFormat::Pairs;
  return FormatFromName(file);
}

}  // namespace velmora::cli
