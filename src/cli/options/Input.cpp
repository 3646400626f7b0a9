// How the files are read: their format, the table's delimiter, decimal mark,
// header and missing-value words, and the most pairs a file may hold.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "options/Features.h"

namespace velmora::cli::options {

namespace {

// A count of pairs: decimal digits only, 1 to 2147483647.
std::optional<std::int32_t> ParseMaxPairs(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

// A table option given with --format pairs, if any (--expr and --calc choose
// a pairs file's columns by number).
const char* TableOptionGiven(const TReadOptions& table) {
  if (table.syntax.delimiter) return "--delimiter";
  if (table.syntax.decimal_comma) return "--decimal-comma";
  if (!table.syntax.header) return "--no-header";
  if (table.conversion.missing) return "--missing";
  return nullptr;
}

std::optional<std::string> Check(const TRunRequest& request) {
  const TReadOptions& table = request.input.table;
  if (request.input.format == TInputFormat::Pairs) {
    if (const char* option = TableOptionGiven(table)) {
      return std::string(option) + " applies to csv and tsv tables, not to --format pairs";
    }
  }
  if (table.syntax.decimal_comma) {
    for (const std::string& file : request.files) {
      const TInputFormat format = FormatOf(request, file);
      if (format != TInputFormat::Pairs && format != TInputFormat::Xlsx && DelimiterOf(format, table.syntax) == ',') {
        return "--decimal-comma needs a delimiter other than ',' (such as --delimiter ';')";
      }
    }
  }
  return std::nullopt;
}

constexpr TOptionRow kRows[] = {
    {.name = "format",
     .argument = "F",
     .help = "read every FILE as pairs, csv, tsv or xlsx, whatever its name",
     .help_place = {THelpSection::Tables, 10},
     .usage_place = {TUsageLine::Tables, 10, "[--format pairs|csv|tsv|xlsx]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       parsed.request.input.format = FormatFromText(value);
       if (!parsed.request.input.format)
         return "invalid --format value '" + std::string(value) + "' (pairs, csv, tsv or xlsx)";
       return std::nullopt;
     }},
    {.name = "delimiter",
     .argument = "C",
     .help = "the byte between the fields of a table (default ',' for CSV)",
     .help_place = {THelpSection::Tables, 40},
     .usage_place = {TUsageLine::Tables, 30, "[--delimiter C]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       const std::string text = value;
       if (text.size() != 1 || text[0] == '"' || text[0] == '\r' || text[0] == '\n') {
         return "invalid --delimiter value '" + text + "' (one byte, not a quote or a line end)";
       }
       parsed.request.input.table.syntax.delimiter = text[0];
       return std::nullopt;
     }},
    {.name = "decimal-comma",
     .argument = kNoValue,
     .help = "read 1,25 as 1.25 (with a delimiter other than ',')",
     .help_place = {THelpSection::Tables, 50},
     .usage_place = {TUsageLine::Tables, 40, "[--decimal-comma]"},
     .store = [](TParsed& parsed, const char*) -> std::optional<std::string> {
       parsed.request.input.table.syntax.decimal_comma = true;
       return std::nullopt;
     }},
    {.name = "no-header",
     .argument = kNoValue,
     .help = "the first row holds values, not column names",
     .help_place = {THelpSection::Tables, 60},
     .usage_place = {TUsageLine::Tables, 50, "[--no-header]"},
     .store = [](TParsed& parsed, const char*) -> std::optional<std::string> {
       parsed.request.input.table.syntax.header = false;
       return std::nullopt;
     }},
    {.name = "missing",
     .argument = "WORDS",
     .help = "the comma-separated words that mark a missing value, in any\n"
             "case (default NA,NaN,N/A,null); an empty field is always one",
     .help_place = {THelpSection::Tables, 55},
     .usage_place = {TUsageLine::Tables, 45, "[--missing WORDS]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       std::vector<std::string>& words = parsed.request.input.table.conversion.missing.emplace();
       const std::string_view text = value;
       for (std::size_t start = 0; start <= text.size();) {
         const std::size_t comma = std::min(text.find(',', start), text.size());
         words.emplace_back(text.substr(start, comma - start));
         start = comma + 1;
       }
       return std::nullopt;
     }},
    {.name = "max-pairs",
     .argument = "M",
     .help = "refuse a file holding more than M pairs (default 10000000)",
     .help_place = {THelpSection::Options, 70},
     .usage_place = {TUsageLine::First, 50, "[--max-pairs M]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       const std::optional<std::int32_t> count = ParseMaxPairs(value);
       if (!count) {
         return "invalid --max-pairs value '" + std::string(value) + "' (a whole number from 1 to " +
                std::to_string(std::numeric_limits<std::int32_t>::max()) + ")";
       }
       parsed.request.input.max_pairs = *count;
       return std::nullopt;
     }},
};

}  // namespace

TFeature InputFeature() { return {kRows, Check}; }

}  // namespace velmora::cli::options
