// The output files of a request and the refusal of one that would replace an
// input or that two outputs name, made before anything is read or written.

#include "OutputTargets.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <utility>

namespace velmora::cli {

namespace {

// Where a name leads: the device and inode of an existing file, else the
// absolute path with "." and ".." and the existing directories' links
// resolved.
struct TIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string path;
  bool operator==(const TIdentity&) const = default;
};

TIdentity IdentityOfStat(const struct stat& status) { return {true, status.st_dev, status.st_ino, {}}; }

TIdentity IdentityOf(const std::string& name) {
  if (name.empty()) return {};
  struct stat status {};
  if (::stat(name.c_str(), &status) == 0) return IdentityOfStat(status);
  std::error_code error;
  std::filesystem::path path = std::filesystem::weakly_canonical(std::filesystem::absolute(name, error), error);
  if (error) path = std::filesystem::path(name).lexically_normal();
  return {false, 0, 0, path.string()};
}

// An input's identity: "-" is standard input, the file behind it when it is
// one that could be replaced.
TIdentity InputIdentityOf(const std::string& name) {
  if (name != "-") return IdentityOf(name);
  struct stat status {};
  if (::fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode)) return IdentityOfStat(status);
  return {};
}

// The names the writer sends straight to a descriptor of the process.
bool IsStreamName(const std::string& name) {
  if (name == "/dev/stdin" || name == "/dev/stdout" || name == "/dev/stderr") return true;
  for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    const std::string start = prefix;
    if (name.size() > start.size() && name.compare(0, start.size(), start) == 0 &&
        name.find_first_not_of("0123456789", start.size()) == std::string::npos) {
      return true;
    }
  }
  return false;
}

struct TNamed {
  std::string name;
  TIdentity identity;
};

// An identity that is known (not an unnamed or unreadable standard input) and
// equal.
bool SameFile(const TIdentity& a, const TIdentity& b) { return (a.exists || !a.path.empty()) && a == b; }

std::string InputName(const std::string& name) { return name == "-" ? "- (standard input)" : name; }

}  // namespace

std::vector<TOutputTarget> OutputTargetsOf(const TRunRequest& request) {
  const TOutputRequest& outputs = request.outputs;
  std::vector<TOutputTarget> targets;
  const auto add = [&](const char* option, const std::optional<std::string>& file) {
    if (file) targets.push_back({option, *file});
  };
  add("--plot", outputs.plot_file);
  add("--save-as", outputs.save_as_file);
  add("--save-as-exact", outputs.save_as_exact_file);
  add("--figure", outputs.figure_file);
  add("--html", outputs.html_file);
  add("--table", request.study.table_file);
  add("--table-wide", request.study.wide_file);
  add("--residuals", request.domain.residuals_file);
  return targets;
}

std::optional<std::string> StandardOutputClash(const TRunRequest& request) {
  // Standard output holds the texts, the JSON lines or one of the tables.
  const TStudyOptions& study = request.study;
  const bool table = study.table_file == kStandardStream, wide = study.wide_file == kStandardStream;
  if (request.outputs.json && table) {
    return "--json and --table - both write standard output; at most one output may be -";
  }
  if (request.outputs.json && wide) {
    return "--json and --table-wide - both write standard output; at most one output may be -";
  }
  if (table && wide) return "--table - and --table-wide - both write standard output; at most one output may be -";
  // The other outputs are files: "-" would make one named "-".
  for (const TOutputTarget& target : OutputTargetsOf(request)) {
    if (target.file == kStandardStream && target.option != "--table" && target.option != "--table-wide" &&
        target.option != "--residuals") {
      return target.option +
             " - : only --table and --table-wide write standard output as -; name a file (or /dev/stdout)";
    }
  }
  return std::nullopt;
}

std::optional<std::string> OutputClash(const TRunRequest& request) {
  if (std::optional<std::string> clash = StandardOutputClash(request)) return clash;
  std::vector<TNamed> inputs;
  for (const std::string& file : request.files) inputs.push_back({file, InputIdentityOf(file)});
  if (request.report.train_file) {
    inputs.push_back({*request.report.train_file, InputIdentityOf(*request.report.train_file)});
  }
  std::vector<std::pair<TOutputTarget, TIdentity>> outputs;
  for (const TOutputTarget& target : OutputTargetsOf(request)) {
    if (IsStreamName(target.file) || target.file == kStandardStream) continue;
    const TIdentity identity = IdentityOf(target.file);
    for (const TNamed& input : inputs) {
      if (SameFile(identity, input.identity)) {
        return target.option + " " + target.file + " would replace the input " + InputName(input.name);
      }
    }
    for (const auto& [earlier, earlier_identity] : outputs) {
      if (SameFile(identity, earlier_identity)) {
        return earlier.option + " " + earlier.file + " and " + target.option + " " + target.file +
               " name the same file";
      }
    }
    outputs.emplace_back(target, identity);
  }
  return std::nullopt;
}

}  // namespace velmora::cli
