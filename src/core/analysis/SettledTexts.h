#pragma once
// Whether the window's statistics, had their literal rules run, would surely
// show the texts of the exact values and fail nowhere: decided from the exact
// values and a few sizes of the data, so that the rules run only where their
// texts could differ.

#include <cstddef>

#include "analysis/Agreement.h"
#include "exact/ExactStatistics.h"

namespace velmora {

// `count` pairs whose columns' largest magnitudes are `largest_expr` and
// `largest_calc`, with their exact values and scales. True only where every
// value the rules keep lies within a bound of its exact value that no
// rounding boundary of its text crosses, and where no sum, quotient or root
// of the rules can fail.
bool TextsSettled(std::size_t count, const TExactValues& exact, const TExactScales& scales, double largest_expr,
                  double largest_calc);

// The window's values as the exact values stand in for them (the texts of
// settled data): r, r·r and the rm2 mean stored as the stages store them.
TStatValues ExactStandIns(const TExactValues& exact);

}  // namespace velmora
