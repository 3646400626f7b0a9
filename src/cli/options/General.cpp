// The options that answer instead of running: --help and --version. The
// first of them wins over everything after it.

#include "options/Features.h"

namespace velmora::cli::options {

namespace {

constexpr TOptionRow kRows[] = {
    {.name = "help",
     .argument = kNoValue,
     .help = "print this help and exit",
     .help_place = {THelpSection::Options, 100},
     .usage_place = kNotInUsage,
     .store = [](TParsed& parsed, const char*) -> std::optional<std::string> {
       parsed.command = TCommand::Help;
       return std::nullopt;
     }},
    {.name = "version",
     .argument = kNoValue,
     .help = "print the version and exit",
     .help_place = {THelpSection::Options, 110},
     .usage_place = kNotInUsage,
     .store = [](TParsed& parsed, const char*) -> std::optional<std::string> {
       parsed.command = TCommand::Version;
       return std::nullopt;
     }},
};

}  // namespace

TFeature GeneralFeature() { return {kRows, nullptr}; }

}  // namespace velmora::cli::options
