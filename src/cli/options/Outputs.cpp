// What a run writes besides its texts: JSON lines, the plot square, the data
// set in two forms, and the figure with its size, kind, set and titles.

#include <charconv>

#include "FigureFormat.h"
#include "options/Features.h"
#include "sets/Labels.h"

namespace velmora::cli {

namespace {

std::optional<int> ParseSide(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < kMinFigureSide || value > kMaxFigureSide) return std::nullopt;
  return value;
}

}  // namespace

std::optional<TFigureSize> ParseFigureSize(const std::string& text) {
  const std::size_t x = text.find('x');
  const std::optional<int> width = ParseSide(std::string_view(text).substr(0, x));
  const std::optional<int> height = x == std::string::npos ? width : ParseSide(std::string_view(text).substr(x + 1));
  if (!width || !height) return std::nullopt;
  return TFigureSize{*width, *height};
}

namespace options {

namespace {

// The files written for one input; several inputs would overwrite them.
std::optional<std::string> Check(const TRunRequest& request) {
  const TOutputRequest& outputs = request.outputs;
  if (request.files.size() > 1) {
    if (outputs.plot_file) return "--plot takes one input file only";
    if (outputs.save_as_file) return "--save-as takes one input file only";
    if (outputs.figure_file) return "--figure takes one input file only";
    if (outputs.save_as_exact_file) return "--save-as-exact takes one input file only";
  }
  if (outputs.figure_size && !outputs.figure_file) return "--figure-size needs --figure";
  if (outputs.figure_kind != TFigureKind::Parity && !outputs.figure_file) return "--figure-kind needs --figure";
  if (outputs.figure_set && !outputs.figure_file) return "--figure-set needs --figure";
  if (outputs.figure_set && !request.study.set) return "--figure-set needs --set";
  if (outputs.figure_title && !outputs.figure_file) return "--title needs --figure";
  if (outputs.figure_expr_title && !outputs.figure_file) return "--expr-title needs --figure";
  if (outputs.figure_calc_title && !outputs.figure_file) return "--calc-title needs --figure";
  return std::nullopt;
}

constexpr TOptionRow kRows[] = {
    {.name = "json",
     .argument = kNoValue,
     .help = "one JSON object per file and line instead of the texts",
     .help_place = {THelpSection::Options, 10},
     .usage_place = {TUsageLine::First, 10, "[--json]"},
     .store = [](TParsed& parsed, const char*) -> std::optional<std::string> {
       parsed.request.outputs.json = true;
       return std::nullopt;
     }},
    {.name = "plot",
     .argument = "PNG",
     .help = "write the plot square (255 x 255 pixels) as a PNG; one FILE only",
     .help_place = {THelpSection::Options, 20},
     .usage_place = {TUsageLine::First, 20, "[--plot PNG]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       parsed.request.outputs.plot_file = value;
       return std::nullopt;
     }},
    {.name = "save-as",
     .argument = "FILE",
     .help = "write the data set, once read, in the fixed-width form (3 decimals);\n"
             "one FILE only",
     .help_place = {THelpSection::Options, 30},
     .usage_place = {TUsageLine::First, 30, "[--save-as FILE]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       // The fixed-width form under a table's name would be read back as a
       // table and fail.
       if (FormatFromName(value) != TInputFormat::Pairs) {
         return "--save-as writes the fixed-width data file, not a table: '" + std::string(value) +
                "' (use --save-as-exact for a CSV or TSV table)";
       }
       parsed.request.outputs.save_as_file = value;
       return std::nullopt;
     }},
    {.name = "save-as-exact",
     .argument = "FILE",
     .help = "write the data set, once read, as a data file whose values read\n"
             "back to the same doubles; one FILE only",
     .help_place = {.section = THelpSection::Options, .rank = 40, .below_name = true},
     .usage_place = {TUsageLine::Tables, 60, "[--save-as-exact FILE]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       parsed.request.outputs.save_as_exact_file = value;
       return std::nullopt;
     }},
    {.name = "figure",
     .argument = "FILE",
     .help = "write the parity figure for a paper, when the run completed: SVG,\n"
             "PDF or PNG by the extension of FILE; one FILE only",
     .help_place = {THelpSection::Options, 50},
     .usage_place = {TUsageLine::First, 40, "[--figure FILE [--figure-size W[xH]]]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       if (!FigureFormatOf(value)) return "--figure FILE must end in .svg, .pdf or .png: '" + std::string(value) + "'";
       parsed.request.outputs.figure_file = value;
       return std::nullopt;
     }},
    {.name = "figure-size",
     .argument = "W[xH]",
     .help = "its size: points for SVG and PDF (default 480), pixels for\n"
             "PNG (default 1200); W alone gives a square",
     .help_place = {THelpSection::Options, 60},
     .usage_place = {TUsageLine::First, 40, ""},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       const std::optional<TFigureSize> size = ParseFigureSize(value);
       if (!size) {
         return "invalid --figure-size value '" + std::string(value) + "' (W or WxH, whole numbers from " +
                std::to_string(kMinFigureSide) + " to " + std::to_string(kMaxFigureSide) + ")";
       }
       parsed.request.outputs.figure_size = size;
       return std::nullopt;
     }},
    {.name = "figure-kind",
     .argument = "K",
     .help = "what it plots: parity (calc against expr, the default), residuals\n"
             "(calc - expr against calc) or bland-altman (calc - expr against\n"
             "their mean)",
     .help_place = {THelpSection::Options, 65},
     .usage_place = {TUsageLine::Tables, 105, "[--figure-kind K]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       const std::string kind(value);
       if (kind == "parity") {
         parsed.request.outputs.figure_kind = TFigureKind::Parity;
       } else if (kind == "residuals") {
         parsed.request.outputs.figure_kind = TFigureKind::Residuals;
       } else if (kind == "bland-altman") {
         parsed.request.outputs.figure_kind = TFigureKind::BlandAltman;
       } else {
         return "invalid --figure-kind value '" + kind + "' (parity, residuals or bland-altman)";
       }
       return std::nullopt;
     }},
    {.name = "figure-set",
     .argument = "LABEL",
     .help = "the set whose statistics, lines and bands the figure shows, named\n"
             "as in the --set column (default: the first test set); the other\n"
             "sets are drawn as points",
     .help_place = {.section = THelpSection::Tables, .rank = 95, .below_name = true},
     .usage_place = {TUsageLine::Tables, 106, "[--figure-set LABEL]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       if (FoldLabel(value).empty()) return "invalid --figure-set value '" + std::string(value) + "' (a set's label)";
       parsed.request.outputs.figure_set = value;
       return std::nullopt;
     }},
    {.name = "title",
     .argument = "TEXT",
     .help = "the figure's title (default: the name of FILE)",
     .help_place = {THelpSection::Options, 66},
     .usage_place = {TUsageLine::Tables, 107, "[--title TEXT]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       parsed.request.outputs.figure_title = value;
       return std::nullopt;
     }},
    {.name = "expr-title",
     .argument = "TEXT",
     .help = "the name of expr on the figure's axes (default: the expr column's\n"
             "header, else expr)",
     .help_place = {THelpSection::Options, 67},
     .usage_place = {TUsageLine::Tables, 108, "[--expr-title TEXT]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       parsed.request.outputs.figure_expr_title = value;
       return std::nullopt;
     }},
    {.name = "calc-title",
     .argument = "TEXT",
     .help = "the name of calc on the figure's axes, in every panel (default: the\n"
             "model's name, else calc)",
     .help_place = {THelpSection::Options, 68},
     .usage_place = {TUsageLine::Tables, 109, "[--calc-title TEXT]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       parsed.request.outputs.figure_calc_title = value;
       return std::nullopt;
     }},
};

}  // namespace

TFeature OutputsFeature() { return {kRows, Check}; }

}  // namespace options

}  // namespace velmora::cli
