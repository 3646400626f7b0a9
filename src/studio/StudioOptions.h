#pragma once
// What the studio is asked to open: the file and how its columns are read,
// from the command line (the companion's option forms) or from the open
// panel, and the study's intervals.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/ReadInput.h"
#include "input/ReadOptions.h"
#include "input/TableFormat.h"
#include "resample/Intervals.h"

namespace velmora::studio {

struct TStudioChoice {
  std::string file;                    // empty until a file is chosen
  std::optional<TInputFormat> format;  // --format; else from the name
  TReadOptions table;                  // --expr, --id, --sheet, --delimiter, --decimal-comma, --missing, --no-header
  std::vector<std::string> calc;       // every --calc value, in order
  std::optional<TColumnRef> set;       // --set
  std::optional<std::vector<std::string>> train_labels, test_labels;
  bool intervals = false;                 // --ci
  std::optional<double> level;            // --ci-level
  std::optional<std::int64_t> resamples;  // --resamples
  std::optional<std::uint64_t> seed;      // --seed
  std::optional<TIntervalMethod> method;  // --ci-method
  std::int32_t max_pairs = kDefaultMaxPairs;

  // Whether the columns are all named: expr and at least one model.
  bool ColumnsChosen() const { return table.choice.expr.has_value() && !calc.empty(); }
  TInputFormat Format() const { return format.value_or(FormatFromName(file)); }
};

struct TStudioArguments {
  TStudioChoice choice;
  bool help = false;
  std::optional<std::string> error;  // a usage error, in the companion's words
};

// Parses the arguments after the program's name: the options, then at most
// one FILE.
TStudioArguments ParseStudioArguments(const std::vector<std::string>& arguments);

// The usage line of --help and of a usage error.
const char* StudioUsage();

// The companion's arguments that read `choice`'s file and run its study as
// the studio does, the outputs aside: the column and reading options in a
// fixed order, then --ci and its options.
std::vector<std::string> CompanionReadArguments(const TStudioChoice& choice);

}  // namespace velmora::studio
