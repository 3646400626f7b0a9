#pragma once
// The study of one Python call, run once and held by the objects that show
// it: the columns it ran on (the pairs of analyse() and report(), or a
// study's), the training set read apart, the label lists and the study value.

#include <pybind11/pybind11.h>

#include <cstdint>
#include <vector>

#include "input/StudyColumns.h"
#include "sets/Labels.h"
#include "study/Study.h"

namespace velmora::python {

struct TPyStudy {
  TStudyColumns columns;
  std::vector<double> training;
  TStudy study;
  TLabelLists labels;  // the roles of the set labels, which name a figure's set
  char separator = '.';
  std::int64_t dropped = 0, train_dropped = 0;  // NaN pairs and NaN training values dropped (nan="skip")
};

void BindStudy(pybind11::module_& module);

}  // namespace velmora::python
