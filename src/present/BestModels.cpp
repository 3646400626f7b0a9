#include "BestModels.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace velmora::present {

namespace {

// A model's value and its share of resamples in which it is best.
struct TCandidate {
  const std::string* model;
  double value;
  std::optional<double> share;
};

// The candidates' best by `better` (ties joined with " and ") and the
// share of the first of them.
void Pick(const std::vector<TCandidate>& candidates, const std::function<bool(double, double)>& better,
          std::string& model, std::optional<double>& share) {
  const TCandidate* best = nullptr;
  for (const TCandidate& c : candidates) {
    if (!best || better(c.value, best->value)) best = &c;
  }
  if (!best) return;
  for (const TCandidate& c : candidates) {
    if (c.value == best->value) model += (model.empty() ? "" : " and ") + *c.model;
  }
  share = best->share;
}

std::optional<double> DifferenceOf(const TModelComparison& model, const char* name) {
  for (const TValueDifference& d : model.differences) {
    if (d.name == name) return d.difference;
  }
  return std::nullopt;
}

// From the comparison of the set's models: each one's difference from the
// first (0 for the first itself).
TPageBest FromComparison(const TStudyCell& first) {
  TPageBest best;
  best.set = first.set;
  std::vector<TCandidate> rmse, ccc;
  const TComparison& comparison = *first.comparison;
  for (std::size_t m = 0; m < comparison.models.size() && m < first.compared.size(); ++m) {
    const TModelComparison& model = comparison.models[m];
    const std::optional<double> d_rmse = m == 0 ? std::optional<double>(0.0) : DifferenceOf(model, "rmse");
    const std::optional<double> d_ccc = m == 0 ? std::optional<double>(0.0) : DifferenceOf(model, "ccc");
    if (d_rmse) rmse.push_back({&first.compared[m], *d_rmse, model.best_rmse});
    if (d_ccc) ccc.push_back({&first.compared[m], *d_ccc, model.best_ccc});
  }
  Pick(rmse, std::less<double>(), best.rmse_model, best.rmse_share);
  Pick(ccc, std::greater<double>(), best.ccc_model, best.ccc_share);
  return best;
}

// From the cells of one set, each on its own rows.
TPageBest FromCells(const TStudy& study, const std::optional<std::string>& set) {
  TPageBest best;
  best.set = set;
  std::vector<TCandidate> rmse, ccc;
  for (const TStudyCell& cell : study.cells) {
    if (cell.set != set) continue;
    if (cell.report && cell.report->rmse.value) rmse.push_back({&cell.model, *cell.report->rmse.value, {}});
    if (cell.agreement.exact.ccc) ccc.push_back({&cell.model, *cell.agreement.exact.ccc, {}});
  }
  Pick(rmse, std::less<double>(), best.rmse_model, best.rmse_share);
  Pick(ccc, std::greater<double>(), best.ccc_model, best.ccc_share);
  return best;
}

}  // namespace

std::vector<TPageBest> BestModels(const TStudy& study) {
  std::vector<TPageBest> best;
  std::vector<std::optional<std::string>> done;
  for (const TStudyCell& cell : study.cells) {
    if (cell.role == TSetRole::Training) continue;
    if (std::find(done.begin(), done.end(), cell.set) != done.end()) continue;
    std::size_t models = 0;
    for (const TStudyCell& other : study.cells) models += other.set == cell.set ? 1 : 0;
    if (models < 2) continue;
    done.push_back(cell.set);
    const TStudyCell* first = nullptr;
    for (const TStudyCell& other : study.cells) {
      if (other.set == cell.set && other.comparison && !other.comparison->why) first = &other;
    }
    best.push_back(first ? FromComparison(*first) : FromCells(study, cell.set));
  }
  return best;
}

}  // namespace velmora::present
