// The long table for R: the rows of a cell or of the whole study (with the
// comparison of models) from the page library's one producer, and its wide
// form from the same producer's, as columns of data frames.

#include <Rcpp.h>

#include <string>
#include <vector>

#include "LongTable.h"
#include "LongTableWide.h"
#include "Study.h"

using velmora::r::TStudyPointer;

namespace {

velmora::present::TPlaceRows PlacesOf(const velmora::r::TRStudy& held) {
  return {.line = !held.columns.lines.empty(), .id = !held.columns.ids.empty()};
}

double Number(const std::optional<double>& value) { return value ? *value : NA_REAL; }

// The rows as the columns model, set, value_name, value, lower, upper, text
// and reference (NA for an empty text).
Rcpp::List RowsList(const std::vector<velmora::present::TLongRow>& rows) {
  const R_xlen_t count = static_cast<R_xlen_t>(rows.size());
  Rcpp::CharacterVector models(count), sets(count), names(count), texts(count), references(count);
  Rcpp::NumericVector values(count), lower(count), upper(count);
  for (R_xlen_t i = 0; i < count; ++i) {
    const velmora::present::TLongRow& row = rows[static_cast<std::size_t>(i)];
    models[i] = row.model;
    sets[i] = row.set ? Rcpp::String(*row.set) : Rcpp::String(NA_STRING);
    names[i] = row.value_name;
    values[i] = Number(row.value);
    lower[i] = Number(row.lower);
    upper[i] = Number(row.upper);
    texts[i] = row.text.empty() ? Rcpp::String(NA_STRING) : Rcpp::String(row.text);
    references[i] = row.reference.empty() ? Rcpp::String(NA_STRING) : Rcpp::String(row.reference);
  }
  return Rcpp::List::create(Rcpp::Named("model") = models, Rcpp::Named("set") = sets, Rcpp::Named("value_name") = names,
                            Rcpp::Named("value") = values, Rcpp::Named("lower") = lower, Rcpp::Named("upper") = upper,
                            Rcpp::Named("text") = texts, Rcpp::Named("reference") = references);
}

}  // namespace

// The rows of cell `index` (0-based).
// [[Rcpp::export(name = ".vm_long_rows")]]
Rcpp::List VmLongRows(SEXP study, int index) {
  const TStudyPointer held(study);
  return RowsList(velmora::present::CellLongRows(velmora::r::CellAt(*held, index), PlacesOf(*held)));
}

// Every cell's rows, then each set's comparison rows.
// [[Rcpp::export(name = ".vm_study_long_rows")]]
Rcpp::List VmStudyLongRows(SEXP study) {
  const TStudyPointer held(study);
  return RowsList(velmora::present::LongRows(held->study, PlacesOf(*held)));
}

// The wide form of the study's rows under `file`: list(columns, words,
// model, set, reference, fields (a list per column)).
// [[Rcpp::export(name = ".vm_wide_rows")]]
Rcpp::List VmWideRows(SEXP study, std::string file) {
  const TStudyPointer held(study);
  const velmora::present::TWideTable table =
      velmora::present::WideTable({{file, velmora::present::LongRows(held->study, PlacesOf(*held))}});
  const R_xlen_t count = static_cast<R_xlen_t>(table.rows.size());
  Rcpp::CharacterVector models(count), sets(count), references(count);
  for (R_xlen_t i = 0; i < count; ++i) {
    const velmora::present::TWideRow& row = table.rows[static_cast<std::size_t>(i)];
    models[i] = row.model;
    sets[i] = row.set ? Rcpp::String(*row.set) : Rcpp::String(NA_STRING);
    references[i] = row.reference.empty() ? Rcpp::String(NA_STRING) : Rcpp::String(row.reference);
  }
  Rcpp::List fields;
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    if (table.words[c]) {
      Rcpp::CharacterVector column(count);
      for (R_xlen_t i = 0; i < count; ++i) {
        const auto& word = table.rows[static_cast<std::size_t>(i)].fields[c].word;
        column[i] = word ? Rcpp::String(*word) : Rcpp::String(NA_STRING);
      }
      fields.push_back(column, table.columns[c]);
    } else {
      Rcpp::NumericVector column(count);
      for (R_xlen_t i = 0; i < count; ++i) column[i] = Number(table.rows[static_cast<std::size_t>(i)].fields[c].number);
      fields.push_back(column, table.columns[c]);
    }
  }
  return Rcpp::List::create(Rcpp::Named("model") = models, Rcpp::Named("set") = sets,
                            Rcpp::Named("reference") = references, Rcpp::Named("fields") = fields);
}
