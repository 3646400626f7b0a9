// The cross-validated values from the report of the observed values against
// the out-of-fold predictions: Q²F2, RMSE, MAE and r² on those pairs are
// q2_cv, rmse_cv, mae_cv and r2_cv.

#include "study/CrossValidation.h"

#include <string>
#include <string_view>

namespace velmora {

namespace {

// The bootstrap's names of the values that the cross-validated ones are.
constexpr const char* kBootstrapNames[] = {"q2_f2", "rmse", "mae", "r2"};

TBootstrapIntervals Renamed(const TBootstrapIntervals& all) {
  TBootstrapIntervals kept;
  kept.options = all.options;
  kept.n = all.n;
  kept.why = all.why;
  kept.undefined = all.undefined;
  for (std::size_t k = 0; k < std::size(kBootstrapNames); ++k) {
    for (const TValueInterval& value : all.values) {
      if (value.name != kBootstrapNames[k]) continue;
      TValueInterval& renamed = kept.values.emplace_back(value);
      renamed.name = kCrossValidatedNames[k];
      break;
    }
  }
  return kept;
}

}  // namespace

TCrossValidated CrossValidatedValues(std::span<const double> expr, std::span<const double> cv,
                                     const std::optional<TBootstrapOptions>& options) {
  TCrossValidated values;
  values.n = static_cast<std::int64_t>(expr.size());
  const TReport report = ExternalValidationReport(expr, cv, std::nullopt);
  values.q2_cv = report.q2_f2;
  values.rmse_cv = report.rmse;
  values.mae_cv = report.mae;
  values.r2_cv = report.r2;
  if (options) {
    TBootstrapOptions with_report = *options;
    with_report.report = true;
    values.intervals = Renamed(BootstrapIntervals(expr, cv, std::nullopt, with_report));
  }
  return values;
}

const TReportValue& CrossValidatedValue(const TCrossValidated& cv, std::string_view name) {
  if (name == "rmse_cv") return cv.rmse_cv;
  if (name == "mae_cv") return cv.mae_cv;
  if (name == "r2_cv") return cv.r2_cv;
  return cv.q2_cv;
}

void AddCrossValidatedQ2(TBootstrapIntervals& intervals, const TReportValue& q2_cv) {
  for (TCriterionShare& share : intervals.holds) {
    if (share.name != "golbraikh_tropsha" || !share.share) continue;
    if (!q2_cv.value) {
      // Only the resamples where the rest fails are decided; none when it
      // always holds.
      share.share = *share.share < 1 ? std::optional<double>(0.0) : std::nullopt;
    } else if (!(*q2_cv.value > 0.5)) {
      share.share = 0.0;
    }
  }
}

}  // namespace velmora
