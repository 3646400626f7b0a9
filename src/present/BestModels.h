#pragma once
// The model best on each test set of a study: lowest RMSE and highest CCC,
// on the rows where every compared model has a value once the models are
// compared (with the share of resamples in which each is best), else on each
// cell's own rows.

#include <vector>

#include "HtmlPage.h"
#include "study/Study.h"

namespace velmora::present {

// One entry per test set (or for all rows, without a set column) with
// two models or more; a tie names the tied models in order.
std::vector<TPageBest> BestModels(const TStudy& study);

}  // namespace velmora::present
