// Workbooks: which sheet is read, and the table options that have no
// meaning for a workbook.

#include "options/Features.h"

namespace velmora::cli::options {

namespace {

// Every input of the request: the files and the training set.
std::vector<std::string> Inputs(const TRunRequest& request) {
  std::vector<std::string> inputs = request.files;
  if (request.report.train_file) inputs.push_back(*request.report.train_file);
  return inputs;
}

std::optional<std::string> Check(const TRunRequest& request) {
  const TReadOptions& table = request.input.table;
  bool any_workbook = false;
  for (const std::string& file : Inputs(request)) {
    if (FormatOf(request, file) != TInputFormat::Xlsx) continue;
    any_workbook = true;
    if (table.syntax.delimiter) return "--delimiter applies to csv and tsv tables, not to the workbook " + file;
    if (table.syntax.decimal_comma) return "--decimal-comma applies to csv and tsv tables, not to the workbook " + file;
  }
  if (table.choice.sheet && !any_workbook) return "--sheet applies to .xlsx workbooks, and no input is one";
  return std::nullopt;
}

constexpr TOptionRow kRows[] = {
    {.name = "sheet",
     .argument = "S",
     .help = "the sheet of an .xlsx workbook: by name, else by number from 1\n"
             "(default: the first visible worksheet)",
     .help_place = {THelpSection::Tables, 15},
     .usage_place = {TUsageLine::Tables, 15, "[--sheet S]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       const std::string text = value;
       if (text.empty()) return std::string("invalid --sheet value '' (a sheet's name or number)");
       parsed.request.input.table.choice.sheet = text;
       return std::nullopt;
     }},
};

}  // namespace

TFeature SheetFeature() { return {kRows, Check}; }

}  // namespace velmora::cli::options
