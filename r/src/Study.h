#pragma once
// The study of one R call, run once by the core's study runner and held by
// the R objects that show it: its columns, the training values read apart,
// the label lists and the study value.

#include <Rcpp.h>

#include <vector>

#include "input/StudyColumns.h"
#include "sets/Labels.h"
#include "study/Study.h"

namespace velmora::r {

struct TRStudy {
  TStudyColumns columns;
  std::vector<double> training;
  TStudy study;
  TLabelLists labels;
};

using TStudyPointer = Rcpp::XPtr<TRStudy>;

// The cell `index` (0-based) of the held study; an R error past its end.
const TStudyCell& CellAt(const TRStudy& held, int index);

// The interval options of a call (level in (0, 1), resamples in range, a
// method "bca" or "percentile"); the R code checked their types.
TBootstrapOptions BootstrapOptionsOf(double level, double resamples, double seed, const std::string& method);

}  // namespace velmora::r
