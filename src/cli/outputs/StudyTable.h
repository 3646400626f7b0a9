#pragma once
// The text output of a study (several models, or a set column): one aligned
// table, a column per model and set, a row per value.

#include <string>

#include "study/Study.h"

namespace velmora::cli {

// The rows: n, R2, CCC, IIC, <Rm^2> (exact values, 4 decimals in the
// separator); with intervals each value's bootstrap bounds, then r and the
// analytic intervals and values (r_fisher ... scale_shift, as the one-model
// output gives them); with reports every report value and each criterion,
// and with intervals the share of resamples in which each holds
// (holds_NAME); a row "error" where a cell's analysis failed, holding its
// message ("no rows" for a set without a pair of this model).
std::string StudyTableText(const TStudy& study, char separator);

}  // namespace velmora::cli
