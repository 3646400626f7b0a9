// The studio's command line: the companion's forms (--expr COL or
// --expr=COL, --calc again or a list or a pattern) through getopt_long, and
// the same options written back as the companion's arguments.

#include "StudioOptions.h"

#include <getopt.h>

#include <charconv>
#include <cstring>
#include <string_view>

namespace velmora::studio {

namespace {

enum TOptionId : int {
  kExpr = 1000,
  kCalc,
  kSet,
  kId,
  kSheet,
  kFormat,
  kDelimiter,
  kDecimalComma,
  kMissing,
  kNoHeader,
  kCi,
  kCiLevel,
  kResamples,
  kSeed,
  kCiMethod,
  kHelp
};

constexpr option kOptions[] = {
    {"expr", required_argument, nullptr, kExpr},
    {"calc", required_argument, nullptr, kCalc},
    {"set", required_argument, nullptr, kSet},
    {"id", required_argument, nullptr, kId},
    {"sheet", required_argument, nullptr, kSheet},
    {"format", required_argument, nullptr, kFormat},
    {"delimiter", required_argument, nullptr, kDelimiter},
    {"decimal-comma", no_argument, nullptr, kDecimalComma},
    {"missing", required_argument, nullptr, kMissing},
    {"no-header", no_argument, nullptr, kNoHeader},
    {"ci", no_argument, nullptr, kCi},
    {"ci-level", required_argument, nullptr, kCiLevel},
    {"resamples", required_argument, nullptr, kResamples},
    {"seed", required_argument, nullptr, kSeed},
    {"ci-method", required_argument, nullptr, kCiMethod},
    {"help", no_argument, nullptr, kHelp},
    {nullptr, 0, nullptr, 0},
};

template <typename T>
std::optional<T> Digits(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  T value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::string> Column(const char* option, const std::string& text, std::optional<TColumnRef>& target) {
  target = ColumnRefFromText(text);
  if (target) return std::nullopt;
  return "invalid " + std::string(option) + " value '" + text + "' (a header name, or a column number from 1)";
}

std::optional<std::string> Store(int id, const std::string& value, TStudioArguments& parsed) {
  TStudioChoice& choice = parsed.choice;
  switch (id) {
    case kExpr:
      return Column("--expr", value, choice.table.choice.expr);
    case kCalc:
      choice.calc.push_back(value);
      return std::nullopt;
    case kSet:
      return Column("--set", value, choice.set);
    case kId:
      return Column("--id", value, choice.table.choice.id);
    case kSheet:
      if (value.empty()) return std::string("invalid --sheet value '' (a sheet's name or number)");
      choice.table.choice.sheet = value;
      return std::nullopt;
    case kFormat:
      choice.format = FormatFromText(value);
      if (!choice.format) return "invalid --format value '" + value + "' (pairs, csv, tsv or xlsx)";
      return std::nullopt;
    case kDelimiter:
      if (value.size() != 1 || value == "\"" || value == "\n" || value == "\r")
        return "invalid --delimiter value '" + value + "' (one byte, not a quote or a line end)";
      choice.table.syntax.delimiter = value[0];
      return std::nullopt;
    case kDecimalComma:
      choice.table.syntax.decimal_comma = true;
      return std::nullopt;
    case kMissing: {
      std::vector<std::string>& words = choice.table.conversion.missing.emplace();
      for (std::size_t start = 0; start <= value.size();) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        words.emplace_back(value.substr(start, comma - start));
        start = comma + 1;
      }
      return std::nullopt;
    }
    case kNoHeader:
      choice.table.syntax.header = false;
      return std::nullopt;
    case kCi:
      choice.intervals = true;
      return std::nullopt;
    case kCiLevel: {
      double level = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), level);
      if (value.empty() || error != std::errc() || end != value.data() + value.size() || !(level > 0 && level < 1))
        return "invalid --ci-level value '" + value + "' (a number between 0 and 1, such as 0.95)";
      choice.level = level;
      return std::nullopt;
    }
    case kResamples: {
      const std::optional<std::int64_t> b = Digits<std::int64_t>(value);
      if (!b || *b < kMinResamples || *b > kMaxResamples)
        return "invalid --resamples value '" + value + "' (a whole number from 100 to 1000000)";
      choice.resamples = *b;
      return std::nullopt;
    }
    case kSeed:
      choice.seed = Digits<std::uint64_t>(value);
      if (!choice.seed) return "invalid --seed value '" + value + "' (a whole number from 0 to 18446744073709551615)";
      return std::nullopt;
    case kCiMethod:
      if (value == "bca") {
        choice.method = TIntervalMethod::Bca;
      } else if (value == "percentile") {
        choice.method = TIntervalMethod::Percentile;
      } else {
        return "invalid --ci-method value '" + value + "' (bca or percentile)";
      }
      return std::nullopt;
    case kHelp:
      parsed.help = true;
      return std::nullopt;
  }
  return std::nullopt;
}

// What the options say together, in the companion's words.
std::optional<std::string> Check(const TStudioChoice& choice) {
  if (choice.table.choice.expr.has_value() != !choice.calc.empty())
    return choice.table.choice.expr ? "--expr needs --calc too" : "--calc needs --expr too";
  if (choice.set && !choice.table.choice.expr) return "--set needs --expr and --calc";
  if (choice.set && choice.set == choice.table.choice.expr) return "--set and --expr name the same column";
  if (!choice.intervals) {
    if (choice.level) return "--ci-level needs --ci";
    if (choice.resamples) return "--resamples needs --ci";
    if (choice.seed) return "--seed needs --ci";
    if (choice.method) return "--ci-method needs --ci";
  }
  return std::nullopt;
}

std::string ColumnText(const TColumnRef& ref) { return ref.number > 0 ? std::to_string(ref.number) : ref.name; }

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) text += (i ? "," : "") + words[i];
  return text;
}

}  // namespace

const char* StudioUsage() {
  return "usage: velmora-studio [--expr COL] [--calc COLS] [--set COL] [--id COL] [--sheet S]\n"
         "       [--format F] [--delimiter C] [--decimal-comma] [--missing WORDS] [--no-header]\n"
         "       [--ci [--ci-level L] [--resamples B] [--seed N] [--ci-method M]] [FILE]\n";
}

TStudioArguments ParseStudioArguments(const std::vector<std::string>& arguments) {
  TStudioArguments parsed;
  // getopt wants writable C strings and a program name in front.
  std::vector<std::string> copies{"velmora-studio"};
  copies.insert(copies.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : copies) argv.push_back(text.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());
  optind = 0;
  opterr = 0;
  for (;;) {
    const int id = getopt_long(argc, argv.data(), ":", kOptions, nullptr);
    if (id == -1) break;
    const std::string given = argv[optind - 1];
    const std::string name = given.substr(0, given.find('='));
    if (id == ':') {
      parsed.error = "option '" + name + "' requires an argument";
      return parsed;
    }
    if (id == '?') {
      parsed.error =
          optopt >= kExpr ? "option '" + name + "' doesn't allow an argument" : "unrecognized option '" + name + "'";
      return parsed;
    }
    if (std::optional<std::string> error = Store(id, optarg ? optarg : "", parsed)) {
      parsed.error = std::move(error);
      return parsed;
    }
  }
  if (argc - optind > 1) {
    parsed.error = "one FILE at most, not " + std::to_string(argc - optind);
    return parsed;
  }
  if (optind < argc) parsed.choice.file = argv[optind];
  parsed.error = Check(parsed.choice);
  return parsed;
}

std::vector<std::string> CompanionReadArguments(const TStudioChoice& choice) {
  std::vector<std::string> out;
  const auto add = [&out](std::initializer_list<std::string> words) { out.insert(out.end(), words); };
  if (choice.format) add({"--format", FormatName(*choice.format)});
  if (choice.table.choice.sheet) add({"--sheet", *choice.table.choice.sheet});
  if (choice.table.syntax.delimiter) add({"--delimiter", std::string(1, *choice.table.syntax.delimiter)});
  if (choice.table.syntax.decimal_comma) add({"--decimal-comma"});
  if (choice.table.conversion.missing) add({"--missing", Joined(*choice.table.conversion.missing)});
  if (!choice.table.syntax.header) add({"--no-header"});
  if (choice.table.choice.expr) add({"--expr", ColumnText(*choice.table.choice.expr)});
  for (const std::string& calc : choice.calc) add({"--calc", calc});
  if (choice.set) add({"--set", ColumnText(*choice.set)});
  if (choice.table.choice.id) add({"--id", ColumnText(*choice.table.choice.id)});
  if (choice.intervals) {
    add({"--ci"});
    if (choice.level) {
      char text[32];
      const auto result = std::to_chars(text, text + sizeof text, *choice.level);
      add({std::string("--ci-level"), std::string(text, result.ptr)});
    }
    if (choice.resamples) add({"--resamples", std::to_string(*choice.resamples)});
    if (choice.seed) add({"--seed", std::to_string(*choice.seed)});
    if (choice.method) add({"--ci-method", IntervalMethodName(*choice.method)});
  }
  return out;
}

}  // namespace velmora::studio
