#pragma once
// The JSON line's "domain" object and "outliers" array of one cell.

#include <string>

#include "study/Study.h"

namespace velmora::cli {

// {"rule", "training_rows", "parameters", "h_star", "leverage_reason", "k",
// "z", "distance_mean", "distance_sd", "d_threshold", "distance_reason",
// "s", "s_reason", "outlier_limit", "inside", "outside", "unknown",
// "outside_rows": [{"line", "id"}, ...]}; null where undefined.
std::string DomainJson(const TModelDomain& model, const TCellDomain& cell);

// [{"line", "id", "std_residual"}, ...]: the cell's response outliers.
std::string OutliersJson(const TModelDomain& model, const TCellDomain& cell);

}  // namespace velmora::cli
