#pragma once
// The command line of velmora-stats.

#include <optional>
#include <string>

#include "RunRequest.h"

namespace velmora::cli {

// "W" or "WxH", whole numbers from kMinFigureSide to kMaxFigureSide.
std::optional<TFigureSize> ParseFigureSize(const std::string& text);

enum class TCommand { Run, Help, Version, UsageError };

struct TParsed {
  TCommand command = TCommand::Run;
  TRunRequest request;
  std::string error;  // for UsageError: what was wrong, without the program name
};

// Reads the arguments; argv may be reordered (options and files can mix).
TParsed ParseArguments(int argc, char* argv[]);

std::string UsageText();
std::string HelpText();
std::string VersionText();

}  // namespace velmora::cli
