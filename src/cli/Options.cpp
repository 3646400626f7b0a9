// The parser of velmora-stats' command line: getopt_long over the rows of
// every feature, then the features' checks in their order.

#include "Options.h"

#include <getopt.h>

#include <utility>
#include <vector>

#include "options/Features.h"

namespace velmora::cli {

namespace {

// getopt's value for row i; above every short option's letter.
constexpr int kFirstRowId = 1000;

TParsed UsageError(std::string message) {
  TParsed parsed;
  parsed.command = TCommand::UsageError;
  parsed.error = std::move(message);
  return parsed;
}

// The option getopt just rejected: a short one by its letter (it may stand in
// a cluster such as -jx), a long one as typed, without a "=value".
std::string OffendingOption(char* argv[]) {
  if (optopt > 0 && optopt < kFirstRowId) return std::string("-") + static_cast<char>(optopt);
  const std::string text = argv[optind - 1];
  return text.substr(0, text.find('='));
}

// getopt_long's table: row i answers kFirstRowId + i. The names point into
// the rows, which are string literals ending in a null.
std::vector<option> LongOptions(const std::vector<options::TOptionRow>& rows) {
  std::vector<option> table;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    table.push_back({rows[i].name.data(), rows[i].argument.empty() ? no_argument : required_argument, nullptr,
                     kFirstRowId + static_cast<int>(i)});
  }
  table.push_back({nullptr, 0, nullptr, 0});
  return table;
}

}  // namespace

TParsed ParseArguments(int argc, char* argv[]) {
  static const std::vector<options::TOptionRow> rows = options::AllOptions();
  static const std::vector<option> long_options = LongOptions(rows);
  TParsed parsed;
  optind = 0;  // full re-initialisation, so that the parser can run more than once
  opterr = 0;
  for (;;) {
    const int id = getopt_long(argc, argv, ":", long_options.data(), nullptr);
    if (id == -1) break;
    if (id >= kFirstRowId) {
      if (std::optional<std::string> error = rows[id - kFirstRowId].store(parsed, optarg)) {
        return UsageError(std::move(*error));
      }
      if (parsed.command != TCommand::Run) return parsed;
      continue;
    }
    if (id == ':') return UsageError("option '" + OffendingOption(argv) + "' requires an argument");
    // getopt names a known long option that was given a value in optopt.
    if (optopt >= kFirstRowId) return UsageError("option '" + OffendingOption(argv) + "' doesn't allow an argument");
    return UsageError("unrecognized option '" + OffendingOption(argv) + "'");
  }
  TRunRequest& request = parsed.request;
  for (int i = optind; i < argc; ++i) request.files.emplace_back(argv[i]);
  if (request.files.empty()) request.files.emplace_back(kDefaultFile);
  for (const options::TFeature& feature : options::AllFeatures()) {
    if (!feature.check) continue;
    if (std::optional<std::string> error = feature.check(request)) return UsageError(std::move(*error));
  }
  return parsed;
}

}  // namespace velmora::cli
