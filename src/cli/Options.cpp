#include "Options.h"

#include <getopt.h>

#include <charconv>
#include <limits>
#include <string_view>
#include <utility>

#include "FigureFormat.h"

namespace velmora::cli {

namespace {

enum TOptionId : int {
  kJson = 1000,
  kPlot,
  kSaveAs,
  kSaveAsExact,
  kMaxPairs,
  kReport,
  kTrain,
  kFigure,
  kFigureSize,
  kFormat,
  kExpr,
  kCalc,
  kDelimiter,
  kDecimalComma,
  kNoHeader,
  kHelp,
  kVersion
};

constexpr option kLongOptions[] = {
    {"json", no_argument, nullptr, kJson},
    {"plot", required_argument, nullptr, kPlot},
    {"save-as", required_argument, nullptr, kSaveAs},
    {"save-as-exact", required_argument, nullptr, kSaveAsExact},
    {"max-pairs", required_argument, nullptr, kMaxPairs},
    {"report", no_argument, nullptr, kReport},
    {"train", required_argument, nullptr, kTrain},
    {"figure", required_argument, nullptr, kFigure},
    {"figure-size", required_argument, nullptr, kFigureSize},
    {"format", required_argument, nullptr, kFormat},
    {"expr", required_argument, nullptr, kExpr},
    {"calc", required_argument, nullptr, kCalc},
    {"delimiter", required_argument, nullptr, kDelimiter},
    {"decimal-comma", no_argument, nullptr, kDecimalComma},
    {"no-header", no_argument, nullptr, kNoHeader},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// A count of pairs: decimal digits only, 1 to 2147483647.
std::optional<std::int32_t> ParseMaxPairs(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

std::optional<int> ParseSide(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < kMinFigureSide || value > kMaxFigureSide) return std::nullopt;
  return value;
}

TParsed UsageError(std::string message) {
  TParsed parsed;
  parsed.command = TCommand::UsageError;
  parsed.error = std::move(message);
  return parsed;
}

// The option getopt just rejected: a short one by its letter (it may stand in
// a cluster such as -jx), a long one as typed, without a "=value".
std::string OffendingOption(char* argv[]) {
  if (optopt > 0 && optopt < kJson) return std::string("-") + static_cast<char>(optopt);
  const std::string text = argv[optind - 1];
  return text.substr(0, text.find('='));
}

std::optional<TParsed> ColumnOption(const char* option, const char* text, std::optional<TColumnRef>& target) {
  target = ColumnRefFromText(text);
  if (target) return std::nullopt;
  return UsageError("invalid " + std::string(option) + " value '" + text +
                    "' (a header name, or a column number from 1)");
}

// A table option given with --format pairs, if any.
const char* TableOptionFor(const TRunRequest& options, bool delimiter_given) {
  if (options.input.table.expr) return "--expr";
  if (options.input.table.calc) return "--calc";
  if (delimiter_given) return "--delimiter";
  if (options.input.table.decimal_comma) return "--decimal-comma";
  if (!options.input.table.header) return "--no-header";
  return nullptr;
}

// The checks that concern the table options together.
std::optional<TParsed> CheckTableOptions(const TRunRequest& options) {
  const TTableOptions& table = options.input.table;
  if (table.expr.has_value() != table.calc.has_value()) {
    return UsageError(table.expr ? "--expr needs --calc too" : "--calc needs --expr too");
  }
  if (!table.header) {
    for (const auto& [option, ref] : {std::pair{"--expr", table.expr}, std::pair{"--calc", table.calc}}) {
      if (ref && ref->number == 0) {
        return UsageError(std::string(option) + " '" + ref->name +
                          "' names a column by its header, but --no-header says there is none");
      }
    }
  }
  if (options.input.format == TInputFormat::Pairs) {
    if (const char* option = TableOptionFor(options, table.delimiter.has_value())) {
      return UsageError(std::string(option) + " applies to csv and tsv tables, not to --format pairs");
    }
  }
  if (table.decimal_comma) {
    for (const std::string& file : options.files) {
      const TInputFormat format = FormatOf(options, file);
      if (format != TInputFormat::Pairs && DelimiterOf(format, table) == ',') {
        return UsageError("--decimal-comma needs a delimiter other than ',' (such as --delimiter ';')");
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<TFigureSize> ParseFigureSize(const std::string& text) {
  const std::size_t x = text.find('x');
  const std::optional<int> width = ParseSide(std::string_view(text).substr(0, x));
  const std::optional<int> height = x == std::string::npos ? width : ParseSide(std::string_view(text).substr(x + 1));
  if (!width || !height) return std::nullopt;
  return TFigureSize{*width, *height};
}

TParsed ParseArguments(int argc, char* argv[]) {
  TParsed parsed;
  TRunRequest& options = parsed.request;
  optind = 0;  // full re-initialisation, so that the parser can run more than once
  opterr = 0;
  for (;;) {
    const int id = getopt_long(argc, argv, ":", kLongOptions, nullptr);
    if (id == -1) break;
    switch (id) {
      case kJson:
        options.outputs.json = true;
        break;
      case kPlot:
        options.outputs.plot_file = optarg;
        break;
      case kSaveAs:
        options.outputs.save_as_file = optarg;
        break;
      case kSaveAsExact:
        options.outputs.save_as_exact_file = optarg;
        break;
      case kFormat:
        options.input.format = FormatFromText(optarg);
        if (!options.input.format)
          return UsageError("invalid --format value '" + std::string(optarg) + "' (pairs, csv or tsv)");
        break;
      case kExpr:
        if (std::optional<TParsed> error = ColumnOption("--expr", optarg, options.input.table.expr)) return *error;
        break;
      case kCalc:
        if (std::optional<TParsed> error = ColumnOption("--calc", optarg, options.input.table.calc)) return *error;
        break;
      case kDelimiter: {
        const std::string text = optarg;
        if (text.size() != 1 || text[0] == '"' || text[0] == '\r' || text[0] == '\n') {
          return UsageError("invalid --delimiter value '" + text + "' (one byte, not a quote or a line end)");
        }
        options.input.table.delimiter = text[0];
        break;
      }
      case kDecimalComma:
        options.input.table.decimal_comma = true;
        break;
      case kNoHeader:
        options.input.table.header = false;
        break;
      case kMaxPairs: {
        const std::optional<std::int32_t> value = ParseMaxPairs(optarg);
        if (!value) {
          return UsageError("invalid --max-pairs value '" + std::string(optarg) + "' (a whole number from 1 to " +
                            std::to_string(std::numeric_limits<std::int32_t>::max()) + ")");
        }
        options.input.max_pairs = *value;
        break;
      }
      case kReport:
        options.report.enabled = true;
        break;
      case kTrain:
        options.report.train_file = optarg;
        break;
      case kFigure:
        if (!FigureFormatOf(optarg)) {
          return UsageError("--figure FILE must end in .svg, .pdf or .png: '" + std::string(optarg) + "'");
        }
        options.outputs.figure_file = optarg;
        break;
      case kFigureSize: {
        const std::optional<TFigureSize> size = ParseFigureSize(optarg);
        if (!size) {
          return UsageError("invalid --figure-size value '" + std::string(optarg) + "' (W or WxH, whole numbers from " +
                            std::to_string(kMinFigureSide) + " to " + std::to_string(kMaxFigureSide) + ")");
        }
        options.outputs.figure_size = size;
        break;
      }
      case kHelp:
        parsed.command = TCommand::Help;
        return parsed;
      case kVersion:
        parsed.command = TCommand::Version;
        return parsed;
      case ':':
        return UsageError("option '" + OffendingOption(argv) + "' requires an argument");
      default:
        // getopt names a known long option that was given a value in optopt.
        if (optopt >= kJson) return UsageError("option '" + OffendingOption(argv) + "' doesn't allow an argument");
        return UsageError("unrecognized option '" + OffendingOption(argv) + "'");
    }
  }
  if (options.report.train_file && !options.report.enabled) return UsageError("--train needs --report");
  for (int i = optind; i < argc; ++i) options.files.emplace_back(argv[i]);
  if (options.files.empty()) options.files.emplace_back(kDefaultFile);
  if (options.files.size() > 1) {
    if (options.outputs.plot_file) return UsageError("--plot takes one input file only");
    if (options.outputs.save_as_file) return UsageError("--save-as takes one input file only");
    if (options.outputs.figure_file) return UsageError("--figure takes one input file only");
    if (options.outputs.save_as_exact_file) return UsageError("--save-as-exact takes one input file only");
  }
  if (options.outputs.figure_size && !options.outputs.figure_file) return UsageError("--figure-size needs --figure");
  if (std::optional<TParsed> error = CheckTableOptions(options)) return *error;
  return parsed;
}

std::string UsageText() {
  return "Usage: velmora-stats [--json] [--plot PNG] [--save-as FILE] [--figure FILE [--figure-size W[xH]]]\n"
         "                     [--max-pairs M] [--report] [--train FILE] [FILE ...]\n";
}

std::string HelpText() {
  return UsageText() +
         "       velmora-stats [--format pairs|csv|tsv] [--expr COL --calc COL] [--delimiter C]\n"
         "                     [--decimal-comma] [--no-header] [--save-as-exact FILE] [OPTION ...] FILE ...\n"
         "Runs the Velmora analysis on each data file and prints what the window shows:\n"
         "the count of pairs, the range notice and the results R2, CCC, IIC and <Rm^2>.\n"
         "Without FILE it reads ExprCalc.txt; '-' reads standard input. A FILE may be\n"
         "anything that can be read: a regular file, a pipe, a named pipe, /dev/stdin.\n"
         "\n"
         "  --json           one JSON object per file and line instead of the texts\n"
         "  --plot PNG       write the plot square (255 x 255 pixels) as a PNG; one FILE only\n"
         "  --save-as FILE   write the data set, once read, in the fixed-width form (3 decimals);\n"
         "                   one FILE only\n"
         "  --save-as-exact FILE\n"
         "                   write the data set, once read, as a data file whose values read\n"
         "                   back to the same doubles; one FILE only\n"
         "  --figure FILE    write the parity figure for a paper, when the run completed: SVG,\n"
         "                   PDF or PNG by the extension of FILE; one FILE only\n"
         "  --figure-size W[xH]  its size: points for SVG and PDF (default 480), pixels for\n"
         "                   PNG (default 1200); W alone gives a square\n"
         "  --max-pairs M    refuse a file holding more than M pairs (default 10000000)\n"
         "  --report         add the external-validation report: RMSE, MAE, Q2, the lines\n"
         "                   through the origin, rm2, CCC and the acceptance criteria\n"
         "  --train FILE     the training set for --report: the expr column of FILE,\n"
         "                   read in its format with the same column options\n"
         "  --help           print this help and exit\n"
         "  --version        print the version and exit\n"
         "\n"
         "Tables: a FILE named *.csv is read as CSV, *.tsv or *.tab as TSV (tab between\n"
         "fields), any other as the data file format (the count, then the pairs).\n"
         "  --format F       read every FILE as pairs, csv or tsv, whatever its name\n"
         "  --expr COL       the column of the experimental values, by header name or\n"
         "  --calc COL       by number from 1; both or neither (default: the first two\n"
         "                   columns of a table that has only two)\n"
         "  --delimiter C    the byte between the fields of a table (default ',' for CSV)\n"
         "  --decimal-comma  read 1,25 as 1.25 (with a delimiter other than ',')\n"
         "  --no-header      the first row holds values, not column names\n"
         "Rows with an empty expr or calc field, or NA, NaN, N/A or null, are skipped and\n"
         "counted on standard error.\n"
         "\n"
         "Examples:\n"
         "  velmora-stats --expr pIC50 --calc pred predictions.csv      (pandas to_csv)\n"
         "  velmora-stats --delimiter ';' --decimal-comma --expr pIC50 --calc pred export.csv\n"
         "  velmora-stats --no-header --expr 2 --calc 3 results.tsv    (tab-separated)\n"
         "\n"
         "Exit status: 0 when every run completed and every output was written, 1 when a\n"
         "run failed, an input could not be opened or read, or an output could not be\n"
         "written, 2 for a usage error.\n"
         "\n"
         "Example: velmora-stats --figure model1.pdf model1.txt\n";
}

std::string VersionText() { return std::string("velmora-stats ") + VELMORA_VERSION + "\n"; }

}  // namespace velmora::cli
