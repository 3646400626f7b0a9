// velmora_read()'s reader: a file read exactly as velmora-stats reads it (a
// pairs file, CSV, TSV or an .xlsx workbook), its columns given to R.

#include <Rcpp.h>

#include <optional>
#include <string>
#include <vector>

#include "input/ReadInput.h"
#include "input/ReadOptions.h"
#include "input/TableFormat.h"

namespace {

std::optional<std::string> OptionalText(const Rcpp::Nullable<Rcpp::CharacterVector>& text) {
  if (text.isNull()) return std::nullopt;
  return Rcpp::as<std::string>(text.get());
}

std::optional<velmora::TColumnRef> RefOf(const std::optional<std::string>& text, const char* what) {
  if (!text) return std::nullopt;
  std::optional<velmora::TColumnRef> ref = velmora::ColumnRefFromText(*text);
  if (!ref) Rcpp::stop(std::string("invalid ") + what + " column \"" + *text + "\"");
  return ref;
}

velmora::TInputFormat FormatOf(const std::string& path, const std::optional<std::string>& format) {
  if (!format) return velmora::FormatFromName(path);
  const std::optional<velmora::TInputFormat> parsed = velmora::FormatFromText(*format);
  if (!parsed) Rcpp::stop("format must be \"pairs\", \"csv\", \"tsv\" or \"xlsx\", not \"" + *format + "\"");
  return *parsed;
}

Rcpp::NumericVector Numbers(const std::vector<double>& values) { return {values.begin(), values.end()}; }

Rcpp::NumericVector Lines(const std::vector<std::int64_t>& lines) {
  Rcpp::NumericVector out(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) out[i] = static_cast<double>(lines[i]);
  return out;
}

}  // namespace

// The file's columns: list(format, problem, sheet, size, sha256, expr_name, expr, models
// (a named list), set_column, set_labels, label_of_row (from 1), ids, lines,
// skipped); `study` keeps every row (NA where a value is missing).
// [[Rcpp::export(name = ".vm_read")]]
Rcpp::List VmRead(std::string path, Rcpp::Nullable<Rcpp::CharacterVector> format,
                  Rcpp::Nullable<Rcpp::CharacterVector> expr, std::vector<std::string> calc, bool study,
                  Rcpp::Nullable<Rcpp::CharacterVector> set, Rcpp::Nullable<Rcpp::CharacterVector> id,
                  Rcpp::Nullable<Rcpp::CharacterVector> sheet, Rcpp::Nullable<Rcpp::CharacterVector> delimiter,
                  bool decimal_comma, bool header, Rcpp::Nullable<Rcpp::CharacterVector> missing) {
  const velmora::TInputFormat input_format = FormatOf(path, OptionalText(format));
  velmora::TReadOptions options;
  if (const std::optional<std::string> d = OptionalText(delimiter)) {
    if (d->size() != 1 || *d == "\"" || *d == "\n" || *d == "\r") {
      Rcpp::stop("invalid delimiter \"" + *d + "\" (one byte, not a quote or a line end)");
    }
    options.syntax.delimiter = (*d)[0];
  }
  options.syntax.header = header;
  options.syntax.decimal_comma = decimal_comma;
  options.choice.expr = RefOf(OptionalText(expr), "expr");
  if (!study && !calc.empty()) options.choice.calc = RefOf(calc.front(), "calc");
  if (missing.isNotNull()) options.conversion.missing = Rcpp::as<std::vector<std::string>>(missing.get());
  options.choice.id = RefOf(OptionalText(id), "id");
  options.choice.sheet = OptionalText(sheet);
  options.choice.keep_lines = true;
  std::optional<velmora::TStudyTableRequest> request;
  if (study) request = velmora::TStudyTableRequest{calc, RefOf(OptionalText(set), "set")};
  velmora::TInputData data =
      velmora::ReadInput(path, input_format, options, velmora::kDefaultMaxPairs,
                         request && input_format != velmora::TInputFormat::Pairs ? &*request : nullptr, true);
  Rcpp::List values;
  values.push_back(std::string(velmora::FormatName(input_format)), "format");
  if (!data.loaded) {
    values.push_back(data.problem.value_or("cannot be read"), "problem");
    return values;
  }
  values.push_back(R_NilValue, "problem");
  values.push_back(data.sheet ? Rcpp::wrap(*data.sheet) : R_NilValue, "sheet");
  values.push_back(data.size ? Rcpp::wrap(static_cast<double>(*data.size)) : R_NilValue, "size");
  values.push_back(data.sha256 ? Rcpp::wrap(*data.sha256) : R_NilValue, "sha256");
  Rcpp::List models;
  if (data.study) {
    velmora::TStudyColumns& columns = *data.study;
    for (std::size_t k = 0; k < columns.models.size(); ++k)
      models.push_back(Numbers(columns.models[k]), columns.model_names[k]);
    values.push_back(columns.expr_name ? Rcpp::wrap(*columns.expr_name) : R_NilValue, "expr_name");
    values.push_back(Numbers(columns.expr), "expr");
    values.push_back(columns.set_column ? Rcpp::wrap(*columns.set_column) : R_NilValue, "set_column");
    values.push_back(Rcpp::wrap(columns.set_labels), "set_labels");
    Rcpp::IntegerVector labels(columns.label_of_row.size());
    for (std::size_t i = 0; i < columns.label_of_row.size(); ++i)
      labels[i] = static_cast<int>(columns.label_of_row[i]) + 1;
    values.push_back(labels, "label_of_row");
    values.push_back(Rcpp::wrap(columns.ids), "ids");
    values.push_back(Lines(columns.lines), "lines");
    values.push_back(R_NilValue, "skipped");
  } else {
    const std::string calc_name = data.calc_column.value_or(calc.empty() ? "calc" : calc.front());
    models.push_back(Numbers(data.calc), calc_name);
    values.push_back(data.expr_column ? Rcpp::wrap(*data.expr_column) : R_NilValue, "expr_name");
    values.push_back(Numbers(data.expr), "expr");
    values.push_back(R_NilValue, "set_column");
    values.push_back(R_NilValue, "set_labels");
    values.push_back(R_NilValue, "label_of_row");
    values.push_back(Rcpp::wrap(data.ids), "ids");
    values.push_back(Lines(data.lines), "lines");
    values.push_back(static_cast<double>(data.skipped.value_or(0)), "skipped");
  }
  values.push_back(models, "models");
  return values;
}
