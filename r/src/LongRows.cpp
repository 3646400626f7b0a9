// The long table for R: each cell's rows from the page library's one
// producer, as columns of a data frame.

#include <Rcpp.h>

#include <string>
#include <variant>

#include "LongTable.h"
#include "Study.h"

using velmora::r::TStudyPointer;

// The rows of cell `index` (0-based): value_name, value (a number, NA where
// undefined or a word), text (the word, else NA), lower and upper.
// [[Rcpp::export(name = ".vm_long_rows")]]
Rcpp::List VmLongRows(SEXP study, int index) {
  const TStudyPointer held(study);
  const velmora::TStudyCell& cell = velmora::r::CellAt(*held, index);
  const auto rows =
      velmora::present::LongRows(cell, {.line = !held->columns.lines.empty(), .id = !held->columns.ids.empty()});
  const R_xlen_t count = static_cast<R_xlen_t>(rows.size());
  Rcpp::CharacterVector names(count), words(count);
  Rcpp::NumericVector values(count), lower(count), upper(count);
  for (R_xlen_t i = 0; i < count; ++i) {
    const velmora::present::TLongRow& row = rows[static_cast<std::size_t>(i)];
    names[i] = row.value_name;
    values[i] = NA_REAL;
    words[i] = NA_STRING;
    if (const auto* n = std::get_if<std::int64_t>(&row.value)) values[i] = static_cast<double>(*n);
    if (const auto* x = std::get_if<double>(&row.value)) values[i] = *x;
    if (const auto* word = std::get_if<std::string>(&row.value)) words[i] = *word;
    lower[i] = row.lower ? *row.lower : NA_REAL;
    upper[i] = row.upper ? *row.upper : NA_REAL;
  }
  return Rcpp::List::create(Rcpp::Named("value_name") = names, Rcpp::Named("value") = values,
                            Rcpp::Named("text") = words, Rcpp::Named("lower") = lower, Rcpp::Named("upper") = upper);
}
