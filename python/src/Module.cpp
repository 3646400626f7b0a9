// The extension velmora._velmora: the core's analysis, report, study,
// readers, figure, intervals, the report's HTML, the long table and the
// catalogue's help texts, bound for the Python package velmora; the ranges
// its arguments take, for the package's checks.

#include <pybind11/pybind11.h>

#include "Analysis.h"
#include "Catalogue.h"
#include "FigureRender.h"
#include "Input.h"
#include "Intervals.h"
#include "LongRecords.h"
#include "Names.h"
#include "Page.h"
#include "Study.h"
#include "resample/Intervals.h"

PYBIND11_MODULE(_velmora, module) {
  module.doc() = "The core of velmora: use the package velmora, not this module.";
  velmora::python::BindValues(module);
  velmora::python::BindStudy(module);
  velmora::python::BindRead(module);
  velmora::python::BindFigure(module);
  velmora::python::BindCatalogue(module);
  velmora::python::BindNames(module);
  module.attr("RESAMPLES_RANGE") = pybind11::make_tuple(velmora::kMinResamples, velmora::kMaxResamples);
  module.attr("FIGURE_SIDES") = pybind11::make_tuple(velmora::kMinFigureSide, velmora::kMaxFigureSide);
}
