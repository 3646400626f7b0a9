#pragma once
// One row of the companion's option list: the long name, the value's name,
// the help lines, where the texts show it, and the handler that stores it.
// Each feature holds its rows and its checks; the parser and the help walk them.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Options.h"

namespace velmora::cli::options {

// The help's two lists: the options, and the table options after the text on tables.
enum class THelpSection { Options, Tables };
// Which synopsis shows the option: the usage line (also after a usage error),
// the help's second one on tables, or none.
enum class TUsageLine { None, First, Tables };

struct THelpPlace {
  THelpSection section = THelpSection::Options;
  int rank = 0;             // the order within the section
  bool below_name = false;  // the help starts on the line below a long name
};

struct TUsagePlace {
  TUsageLine line = TUsageLine::None;
  int rank = 0;           // the order within the line
  std::string_view text;  // as the synopsis shows it; empty: shown within another's
};

// Stores the option's value (nullptr for one without) or sets the command;
// returns the usage error, without the program name, if the value is wrong.
inline constexpr std::string_view kNoValue{};  // the argument of an option without a value
inline constexpr TUsagePlace kNotInUsage{};    // the place of one no synopsis shows

using TStore = std::optional<std::string> (*)(TParsed& parsed, const char* value);

struct TOptionRow {
  std::string_view name;      // without the leading "--"
  std::string_view argument;  // the value's name in the help; empty: takes no value
  std::string_view help;      // the help's lines, separated by '\n'
  THelpPlace help_place;
  TUsagePlace usage_place;
  TStore store = nullptr;
};

// The checks of a feature once every argument is read: the first usage error.
using TCheck = std::optional<std::string> (*)(const TRunRequest& request);

struct TFeature {
  std::span<const TOptionRow> rows;
  TCheck check = nullptr;
};

}  // namespace velmora::cli::options
