// A set label folded as the core compares labels, and the model columns a
// calc argument names (names, comma-separated lists, patterns, numbers from
// 1), resolved by the core as read() and velmora-stats resolve them.

#include "Names.h"

#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "sets/CvColumns.h"
#include "sets/DomainColumns.h"
#include "sets/Labels.h"
#include "sets/Models.h"

namespace py = pybind11;

namespace velmora::python {

namespace {

// The 0-based positions of the models `asked` names among `headers`, never
// one of `excluded`; or the core's problem ("--calc x names no column ...").
py::dict ResolveModelColumns(const std::vector<std::string>& headers, const std::vector<std::string>& asked,
                             const std::vector<std::size_t>& excluded) {
  const TModelColumns models = ResolveModels(headers, asked, excluded);
  py::dict values;
  values["columns"] = models.columns;
  values["problem"] = models.problem ? py::object(py::str(*models.problem)) : py::none();
  return values;
}

// Each model's cross-validated column that the cv values `asked` name, as
// --cv resolves them; or the core's problem.
py::dict ResolveCv(const std::vector<std::string>& headers, const std::vector<std::string>& calc,
                   const std::vector<std::size_t>& models, const std::vector<std::string>& asked,
                   const std::vector<std::size_t>& excluded) {
  const TCvColumns cv = ResolveCvColumns(headers, calc, models, asked, excluded);
  py::dict values;
  values["of_model"] = cv.of_model;
  values["problem"] = cv.problem ? py::object(py::str(*cv.problem)) : py::none();
  return values;
}

// The domain's columns of --descriptors and --leverage values among
// `headers`, each model's as positions in `columns`; or the core's problem.
py::dict ResolveDomain(const std::vector<std::string>& headers, const std::vector<std::string>& models,
                       const std::vector<std::string>& descriptors, const std::vector<std::string>& leverage,
                       const std::vector<std::size_t>& excluded) {
  const TDomainColumns domain = ResolveDomainColumns(headers, models, descriptors, leverage, excluded);
  py::dict values;
  values["columns"] = domain.columns;
  values["descriptors"] = domain.descriptors;
  values["leverage"] = domain.leverage;
  values["problem"] = domain.problem ? py::object(py::str(*domain.problem)) : py::none();
  return values;
}

}  // namespace

void BindNames(py::module_& module) {
  module.def(
      "fold_label", [](const std::string& label) { return FoldLabel(label); }, py::arg("label"));
  module.def("resolve_models", &ResolveModelColumns, py::arg("headers"), py::arg("asked"), py::arg("excluded"));
  module.def("resolve_cv", &ResolveCv, py::arg("headers"), py::arg("calc"), py::arg("models"), py::arg("asked"),
             py::arg("excluded"));
  module.def("resolve_domain", &ResolveDomain, py::arg("headers"), py::arg("models"), py::arg("descriptors"),
             py::arg("leverage"), py::arg("excluded"));
}

}  // namespace velmora::python
