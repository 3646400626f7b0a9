#pragma once
// A study cell's values as R lists: the agreement, the report with the
// reasons of its undefined values, the intervals and the comparison, NA
// where a value is undefined.

#include <Rcpp.h>

#include "study/Study.h"

namespace velmora::r {

Rcpp::List CellList(const TStudyCell& cell);

}  // namespace velmora::r
