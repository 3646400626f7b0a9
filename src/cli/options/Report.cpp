// The external-validation report and its training set.

#include <algorithm>

#include "options/Features.h"

namespace velmora::cli::options {

namespace {

std::optional<std::string> Check(const TRunRequest& request) {
  if (request.report.train_file && !request.report.enabled) return "--train needs --report";
  if (request.report.train_file == "-" &&
      std::find(request.files.begin(), request.files.end(), "-") != request.files.end()) {
    return "standard input '-' cannot be both a FILE and the --train file";
  }
  return std::nullopt;
}

constexpr TOptionRow kRows[] = {
    {.name = "report",
     .argument = kNoValue,
     .help = "add the external-validation report: RMSE, MAE, Q2, the lines\n"
             "through the origin, rm2, CCC and the acceptance criteria",
     .help_place = {THelpSection::Options, 80},
     .usage_place = {TUsageLine::First, 60, "[--report]"},
     .store = [](TParsed& parsed, const char*) -> std::optional<std::string> {
       parsed.request.report.enabled = true;
       return std::nullopt;
     }},
    {.name = "train",
     .argument = "FILE",
     .help = "the training set for --report: the expr column of FILE,\n"
             "read in its format with the same column options",
     .help_place = {THelpSection::Options, 90},
     .usage_place = {TUsageLine::First, 70, "[--train FILE]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       parsed.request.report.train_file = value;
       return std::nullopt;
     }},
};

}  // namespace

TFeature ReportFeature() { return {kRows, Check}; }

}  // namespace velmora::cli::options
