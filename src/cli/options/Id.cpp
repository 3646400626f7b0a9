// The identifier column of a table, whose text the report gives for the pair
// of its largest error.

#include "options/Features.h"

namespace velmora::cli::options {

namespace {

std::string ColumnText(const TColumnRef& ref) { return ref.number > 0 ? std::to_string(ref.number) : ref.name; }

std::optional<std::string> Check(const TRunRequest& request) {
  const TReadOptions& table = request.input.table;
  if (!table.choice.id) return std::nullopt;
  if (request.study.set && *table.choice.id == *request.study.set) {
    return "--id and --set name the same column '" + ColumnText(*table.choice.id) + "'";
  }
  // Without --expr and --calc the values are the first two columns.
  if (*table.choice.id == table.choice.expr.value_or(TColumnRef{"", 1})) {
    return "--id and --expr name the same column '" + ColumnText(*table.choice.id) + "'";
  }
  if (*table.choice.id == table.choice.calc.value_or(TColumnRef{"", 2})) {
    return "--id and --calc name the same column '" + ColumnText(*table.choice.id) + "'";
  }
  if (!table.syntax.header && table.choice.id->number == 0) {
    return "--id '" + table.choice.id->name + "' names a column by its header, but --no-header says there is none";
  }
  return std::nullopt;
}

constexpr TOptionRow kRows[] = {
    {.name = "id",
     .argument = "COL",
     .help = "an identifier column (as --expr), whose text --report gives\n"
             "for the pair of the largest error",
     .help_place = {THelpSection::Tables, 35},
     .usage_place = {TUsageLine::Tables, 25, "[--id COL]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       parsed.request.input.table.choice.id = ColumnRefFromText(value);
       if (parsed.request.input.table.choice.id) return std::nullopt;
       return "invalid --id value '" + std::string(value) + "' (a header name, or a column number from 1)";
     }},
};

}  // namespace

TFeature IdFeature() { return {kRows, Check}; }

}  // namespace velmora::cli::options
