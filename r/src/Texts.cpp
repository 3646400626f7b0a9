// The window's result texts of a run's stored values, and the shortest text
// that reads back to a double (the companion's JSON numbers), for R.

#include <Rcpp.h>

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "text/ResultTexts.h"

// The window's texts of the stages that ran, from the values they stored:
// r, ccc, iic and rm2's pair (NA where a stage did not run).
// [[Rcpp::export(name = ".vm_texts")]]
Rcpp::CharacterVector VmTexts(Rcpp::NumericVector window) {
  Rcpp::CharacterVector texts;
  if (!R_IsNA(window[0])) texts.push_back(velmora::R2Text(window[0], '.'));
  if (!R_IsNA(window[1])) texts.push_back(velmora::CCCText(window[1], '.'));
  if (!R_IsNA(window[2])) texts.push_back(velmora::IICText(window[2], '.'));
  if (!R_IsNA(window[3]) && !R_IsNA(window[4])) texts.push_back(velmora::RmSquaredText(window[3], window[4], '.'));
  return texts;
}

// Each double as the shortest text that reads back to it; NA for NA.
// [[Rcpp::export(name = ".vm_shortest")]]
Rcpp::CharacterVector VmShortest(Rcpp::NumericVector values) {
  Rcpp::CharacterVector texts(values.size());
  for (R_xlen_t i = 0; i < values.size(); ++i) {
    if (R_IsNA(values[i])) {
      texts[i] = NA_STRING;
      continue;
    }
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), values[i]);
    texts[i] = std::string(buffer.data(), result.ptr);
  }
  return texts;
}
