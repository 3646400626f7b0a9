// The catalogue for R's help: each value's name and help text in the
// package's order (the agreement's, the report's, the criteria), from which
// the help pages' value lists are made.

#include "catalogue/Catalogue.h"

#include <Rcpp.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace {

std::string HelpOf(std::string_view name, bool agreement) {
  const velmora::catalogue::TValue* value = velmora::catalogue::ValueNamed(name);
  if (!value) Rcpp::stop("the catalogue has no value " + std::string(name));
  return std::string(agreement && !value->agreement_help.empty() ? value->agreement_help : value->help);
}

Rcpp::CharacterVector Listing(std::span<const std::string_view> names, bool agreement) {
  Rcpp::CharacterVector texts;
  Rcpp::CharacterVector keys;
  for (const std::string_view name : names) {
    texts.push_back(HelpOf(name, agreement));
    keys.push_back(std::string(name));
  }
  texts.names() = keys;
  return texts;
}

}  // namespace

// The help texts by name: list(agreement, report, criteria).
// [[Rcpp::export(name = ".vm_catalogue")]]
Rcpp::List VmCatalogue() {
  Rcpp::CharacterVector criteria, names;
  for (const velmora::catalogue::TCriterion& criterion : velmora::catalogue::Criteria()) {
    criteria.push_back(std::string(criterion.help));
    names.push_back(std::string(criterion.name));
  }
  criteria.names() = names;
  return Rcpp::List::create(Rcpp::Named("agreement") = Listing(velmora::catalogue::AgreementNames(), true),
                            Rcpp::Named("report") = Listing(velmora::catalogue::ReportNames(), false),
                            Rcpp::Named("criteria") = criteria);
}
