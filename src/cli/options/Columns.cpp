// Which columns of a table hold the experimental and the calculated values.

#include <utility>

#include "options/Features.h"

namespace velmora::cli::options {

namespace {

std::optional<std::string> StoreColumn(const char* option, const char* text, std::optional<TColumnRef>& target) {
  target = ColumnRefFromText(text);
  if (target) return std::nullopt;
  return "invalid " + std::string(option) + " value '" + text + "' (a header name, or a column number from 1)";
}

std::optional<std::string> Check(const TRunRequest& request) {
  const TReadOptions& table = request.input.table;
  if (table.choice.expr.has_value() != table.choice.calc.has_value()) {
    return table.choice.expr ? "--expr needs --calc too" : "--calc needs --expr too";
  }
  if (table.choice.expr && table.choice.expr == table.choice.calc) {
    const std::string column =
        table.choice.expr->number > 0 ? std::to_string(table.choice.expr->number) : table.choice.expr->name;
    return "--expr and --calc name the same column '" + column + "'";
  }
  if (!table.syntax.header) {
    for (const auto& [option, ref] : {std::pair{"--expr", table.choice.expr}, std::pair{"--calc", table.choice.calc}}) {
      if (ref && ref->number == 0) {
        return std::string(option) + " '" + ref->name +
               "' names a column by its header, but --no-header says there is none";
      }
    }
  }
  return std::nullopt;
}

constexpr TOptionRow kRows[] = {
    {.name = "expr",
     .argument = "COL",
     .help = "the column of the experimental values, by header name or",
     .help_place = {THelpSection::Tables, 20},
     .usage_place = {TUsageLine::Tables, 20, "[--expr COL --calc COL]"},
     .store = [](TParsed& parsed,
                 const char* value) { return StoreColumn("--expr", value, parsed.request.input.table.choice.expr); }},
    {.name = "calc",
     .argument = "COL",
     .help = "by number from 1; both or neither (default: the first two\n"
             "columns of a table that has only two); --calc again, a list\n"
             "A,B or a pattern 'pred_*' analyses several models",
     .help_place = {THelpSection::Tables, 30},
     .usage_place = {TUsageLine::Tables, 20, ""},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       // Every value counts for a study; the first is the one a plain table
       // reads.
       parsed.request.study.calc.push_back(value);
       if (parsed.request.study.calc.size() > 1) return std::nullopt;
       return StoreColumn("--calc", value, parsed.request.input.table.choice.calc);
     }},
};

}  // namespace

TFeature ColumnsFeature() { return {kRows, Check}; }

}  // namespace velmora::cli::options
