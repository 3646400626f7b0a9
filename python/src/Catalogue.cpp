// The catalogue for Python: each value's help text in the order the package
// lists them (the agreement's, the report's, the criteria), from which
// velmora/_catalogue.py makes the docstrings.

#include "Catalogue.h"

#include <string_view>

#include "catalogue/Catalogue.h"

namespace py = pybind11;

namespace velmora::python {

namespace {

// The help text of `name` as an agreement value or as a report value.
std::string_view HelpOf(std::string_view name, bool agreement) {
  const catalogue::TValue* value = catalogue::ValueNamed(name);
  if (!value) throw std::logic_error("the catalogue has no value " + std::string(name));
  return agreement && !value->agreement_help.empty() ? value->agreement_help : value->help;
}

py::list Listing(std::span<const std::string_view> names, bool agreement) {
  py::list listing;
  for (const std::string_view name : names) listing.append(py::make_tuple(name, HelpOf(name, agreement)));
  return listing;
}

py::dict Catalogue() {
  py::dict listings;
  listings["agreement"] = Listing(catalogue::AgreementNames(), true);
  listings["report"] = Listing(catalogue::ReportNames(), false);
  py::list criteria;
  for (const catalogue::TCriterion& criterion : catalogue::Criteria()) {
    criteria.append(py::make_tuple(criterion.name, criterion.help));
  }
  listings["criteria"] = criteria;
  return listings;
}

}  // namespace

void BindCatalogue(py::module_& module) { module.def("catalogue", &Catalogue); }

}  // namespace velmora::python
