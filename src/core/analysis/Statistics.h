#pragma once
// The four statistics of the window (R2, CCC, IIC, averaged rm2) as values, in
// two fused passes over the data. Each stored sum is the same chain of
// additions, rounded to a double after each one, as in the literal stage that
// owns it, so the results are the same bits. When a sum or a step could fail,
// the literal computations run one by one instead, so the failure and its
// stage are theirs. CCC and rm2 are checked against their exact values as
// their stages check them, with the same outcome.

#include <optional>
#include <span>

#include "analysis/Agreement.h"
#include "exact/ExactStatistics.h"

namespace velmora {

struct TStatisticsOutcome {
  TStatValues values;                    // of the stages before the failure
  std::optional<TStageFailure> failure;  // the first stage that fails
};

// Both columns hold the same number of values. `exact` holds the exact values
// of these columns when the caller has them; else they are computed here, once,
// only where the fused passes cannot show that the values pass the check
// without them (ordinary data never need them). Reads and writes no global;
// safe to call from several threads at once.
TStatisticsOutcome AnalyseStatistics(std::span<const double> expr, std::span<const double> calc,
                                     const TExactValues* exact = nullptr);

}  // namespace velmora
