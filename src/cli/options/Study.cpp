// A study table: the set column with its label lists, and the long-form
// table of the results.

#include "options/Features.h"
#include "sets/Labels.h"
#include "text/Ascii.h"

namespace velmora::cli::options {

namespace {

const char* FormatName(char delimiter) { return delimiter == '\t' ? "tsv" : "csv"; }

// A table's format (--table's or --table-wide's): by the name's extension,
// else by --table-format (CSV for "-" without it); the two agree when both
// are given.
std::optional<std::string> FormatCheck(const std::string& option, const std::string& file,
                                       const std::optional<char>& format) {
  std::optional<char> named;
  if (EndsWithIgnoringCase(file, ".csv")) named = ',';
  if (EndsWithIgnoringCase(file, ".tsv")) named = '\t';
  if (named && format && *named != *format) {
    return option + " " + file + " names " + FormatName(*named) + " but --table-format is " + FormatName(*format);
  }
  if (!named && !format && file != kStandardStream) {
    return option +
           " writes CSV or TSV: its FILE must end in .csv or .tsv, or --table-format csv or tsv must name "
           "the format";
  }
  return std::nullopt;
}

std::optional<std::string> TableCheck(const TStudyOptions& study) {
  if (!study.table_file && !study.wide_file) {
    if (study.table_delimiter) return "--table-format needs --table or --table-wide";
    return std::nullopt;
  }
  if (study.table_file) {
    if (auto problem = FormatCheck("--table", *study.table_file, study.table_delimiter)) return problem;
  }
  if (study.wide_file) return FormatCheck("--table-wide", *study.wide_file, study.table_delimiter);
  return std::nullopt;
}

std::optional<std::string> Check(const TRunRequest& request) {
  const TStudyOptions& study = request.study;
  if ((study.train_labels || study.test_labels) && !study.set) {
    return study.train_labels ? "--train-labels needs --set" : "--test-labels needs --set";
  }
  if (!study.cv.empty() && !study.set) return "--cv needs --set: the training rows are the set column's";
  if (study.set && request.report.train_file) {
    return "--train and --set both give a training set: the set column's training rows are the training set";
  }
  if (study.set && !request.input.table.choice.expr) return "--set needs --expr and --calc";
  if (study.set && study.set == request.input.table.choice.expr) return "--set and --expr name the same column";
  if (study.set) {
    for (const std::string& file : request.files) {
      if (FormatOf(request, file) == TInputFormat::Pairs) {
        return "--set needs a table, but '" + file + "' is read in the pairs format";
      }
    }
  }
  const TOutputRequest& outputs = request.outputs;
  if (study.Asked() && (outputs.plot_file || outputs.save_as_file || outputs.save_as_exact_file)) {
    return "--plot, --save-as and --save-as-exact take one model on all rows, not --set or several --calc models";
  }
  return TableCheck(study);
}

std::optional<std::string> StoreLabels(const char* option, const char* value,
                                       std::optional<std::vector<std::string>>& target) {
  target = LabelList(value);
  if (!target->empty()) return std::nullopt;
  return "invalid " + std::string(option) + " value '" + value + "' (comma-separated labels)";
}

constexpr TOptionRow kRows[] = {
    {.name = "set",
     .argument = "COL",
     .help = "the column labelling each row's set: training rows (train,\n"
             "training, tr, calibration, cal) form one set, each test label\n"
             "(test, testing, ts, external, ext, prediction, pred, validation,\n"
             "val) a set of its own; case and blanks do not matter",
     .help_place = {THelpSection::Tables, 70},
     .usage_place = {TUsageLine::Tables, 70, "[--set COL]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       parsed.request.study.set = ColumnRefFromText(value);
       if (parsed.request.study.set) return std::nullopt;
       return "invalid --set value '" + std::string(value) + "' (a header name, or a column number from 1)";
     }},
    {.name = "train-labels",
     .argument = "L,...",
     .help = "the labels of the training rows instead of the list above",
     .help_place = {THelpSection::Tables, 80},
     .usage_place = {TUsageLine::Tables, 80, "[--train-labels L,...]"},
     .store =
         [](TParsed& parsed, const char* value) {
           return StoreLabels("--train-labels", value, parsed.request.study.train_labels);
         }},
    {.name = "test-labels",
     .argument = "L,...",
     .help = "the labels of the test rows instead of the list above",
     .help_place = {THelpSection::Tables, 90},
     .usage_place = {TUsageLine::Tables, 90, "[--test-labels L,...]"},
     .store = [](TParsed& parsed,
                 const char* value) { return StoreLabels("--test-labels", value, parsed.request.study.test_labels); }},
    {.name = "cv",
     .argument = "COLS",
     .help = "the columns of the models' cross-validated predictions of the\n"
             "training rows (test rows' cells are ignored): a list in the\n"
             "order of the models, MODEL=COL, or a pattern 'cv_*' whose * is\n"
             "what --calc's * matched; gives q2_cv, rmse_cv, mae_cv, r2_cv",
     .help_place = {THelpSection::Tables, 92},
     .usage_place = {TUsageLine::Tables, 92, "[--cv COLS]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       if (*value == '\0') return "invalid --cv value '' (columns, MODEL=COL or a pattern)";
       parsed.request.study.cv.push_back(value);
       return std::nullopt;
     }},
    {.name = "table",
     .argument = "FILE",
     .help = "also write the results in long form (file, model, set, value_name,\n"
             "value, lower, upper, text, reference), CSV or TSV by the extension\n"
             "of FILE; - writes it to standard output in place of the texts",
     .help_place = {THelpSection::Tables, 100},
     .usage_place = {TUsageLine::Tables, 100, "[--table FILE [--table-format F]]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       parsed.request.study.table_file = value;
       return std::nullopt;
     }},
    {.name = "table-format",
     .argument = "F",
     .help = "csv or tsv: the tables' format when FILE does not end in .csv or\n"
             ".tsv (CSV for - without it)",
     .help_place = {THelpSection::Tables, 102},
     .usage_place = {TUsageLine::Tables, 100, ""},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       const std::string format(value);
       if (format == "csv") {
         parsed.request.study.table_delimiter = ',';
       } else if (format == "tsv") {
         parsed.request.study.table_delimiter = '\t';
       } else {
         return "invalid --table-format value '" + format + "' (csv or tsv)";
       }
       return std::nullopt;
     }},
    {.name = "table-wide",
     .argument = "FILE",
     .help = "also write the results in wide form, a row per file, model and set\n"
             "and a column per value (NAME_lower, NAME_upper with --ci), as\n"
             "--table writes its FILE",
     .help_place = {THelpSection::Tables, 101},
     .usage_place = {TUsageLine::Tables, 101, "[--table-wide FILE]"},
     .store = [](TParsed& parsed, const char* value) -> std::optional<std::string> {
       parsed.request.study.wide_file = value;
       return std::nullopt;
     }},
};

}  // namespace

TFeature StudyFeature() { return {kRows, Check}; }

}  // namespace velmora::cli::options
