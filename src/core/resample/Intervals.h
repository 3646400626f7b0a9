#pragma once
// How far each value can be trusted: bootstrap intervals (BCa or percentile)
// for the window's values and the report's, the share of resamples in which
// each acceptance criterion holds, the analytic intervals (Fisher's z for r
// and R2, Lin's for CCC, Bland and Altman's limits of agreement), and the
// comparison of several models on the same resamples.
//
// The test pairs are resampled with replacement; a training set stays fixed.
// Resample b draws its indices from a counter-based generator keyed by the
// seed and b, so the results are the same bytes for any number of threads.
// Point values are the exact ones of report/ and exact/; the bounds and shares
// are estimates.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora {

enum class TIntervalMethod { Bca, Percentile };
const char* IntervalMethodName(TIntervalMethod method);  // "bca", "percentile"

inline constexpr std::int64_t kMinResamples = 100;
inline constexpr std::int64_t kMaxResamples = 1000000;

struct TBootstrapOptions {
  double level = 0.95;  // in (0, 1)
  TIntervalMethod method = TIntervalMethod::Bca;
  std::int64_t resamples = 10000;
  std::uint64_t seed = 1;
  unsigned threads = 0;  // 0: every core
  bool report = false;   // every real-valued value of the report as well
};

// Why the largest error has no interval, no share and no comparison: its
// resamples never exceed it, so their spread says nothing of its sampling.
inline constexpr const char* kNoMaximumInterval =
    "a bootstrap does not estimate the sampling distribution of a maximum";

struct TBounds {
  double lower = 0, upper = 0;
  bool operator==(const TBounds&) const = default;
};

// One value with its interval, or the reason it has none.
struct TValueInterval {
  std::string name;             // as the JSON names the value ("ccc", "q2_f1", ...)
  std::optional<double> value;  // the exact point value
  std::optional<TBounds> bounds;
  std::string why;                   // why there are no bounds
  bool percentile_fallback = false;  // BCa asked for, the jackknife degenerate
  std::int64_t undefined = 0;        // resamples in which the value is undefined
};

struct TCriterionShare {
  std::string name;             // "golbraikh_tropsha", "r0_2_difference", "rm2", "ccc", "q2"
  std::optional<double> share;  // of the resamples in which it is decided
};

struct TBootstrapIntervals {
  TBootstrapOptions options;
  std::int64_t n = 0;
  std::optional<std::string> why;      // every interval undefined (fewer than 3 pairs)
  std::vector<TValueInterval> values;  // r, r2, ccc, iic, rm2, then with the report its values
  std::vector<TCriterionShare> holds;  // with the report
  std::int64_t undefined = 0;          // resamples in which a value defined on the data is not
  std::int64_t undefined_window = 0;   // the same, of the window's values alone (r, r2, ccc, iic, rm2)
};

// Bootstrap intervals of `expr` against `calc` (the same count); `train`, the
// training set's observed values, stays fixed. Thread safe; runs its own
// threads.
TBootstrapIntervals BootstrapIntervals(std::span<const double> expr, std::span<const double> calc,
                                       std::optional<std::span<const double>> train, const TBootstrapOptions& options);

// The intervals as a bootstrap without the report's values gives them: the
// window's values alone, no criterion shares.
TBootstrapIntervals AgreementOnly(const TBootstrapIntervals& intervals);

// The indices of resample `b` of n pairs (each in [0, n)), as the bootstrap
// draws them.
std::vector<std::uint32_t> ResampleIndices(std::uint64_t seed, std::uint64_t b, std::uint32_t n);

// The analytic intervals and the agreement values of `expr` against `calc`.
struct TAgreementIntervals {
  // Fewer than 3 pairs (the values below still given where defined), or
  // columns that do not vary.
  std::optional<std::string> why;
  std::optional<TBounds> r_fisher, r2_fisher, ccc_lin;
  // Bland and Altman: the differences calc − expr, their mean (bias) and
  // standard deviation (with n − 1), the limits bias ± z(0.975)·sd and the
  // intervals at the chosen level for the bias and each limit.
  std::optional<double> bias, sd;
  std::optional<TBounds> loa, bias_ci, loa_lower_ci, loa_upper_ci;
  // Lin's terms: C_b = CCC/r, the location shift (mean calc − mean
  // expr)/(σ²expr·σ²calc)^¼ and the scale shift σcalc/σexpr (population
  // variances).
  std::optional<double> c_b, location_shift, scale_shift;
};
TAgreementIntervals AgreementIntervals(std::span<const double> expr, std::span<const double> calc, double level);

// Fisher's z interval for a correlation r of n pairs: tanh(atanh r ± z/√(n − 3)),
// z the normal quantile of the level; empty for n < 4 ([r, r] for |r| = 1).
std::optional<TBounds> FisherInterval(double r, std::int64_t n, double level);
// R2's: the squares of r's bounds, from 0 when they span 0.
std::optional<TBounds> SquaredInterval(const TBounds& r_bounds);
// Lin's asymptotic interval for CCC on the z-transform, with the variance of
// Lin's 2000 correction, from CCC, r, the location shift u and n.
std::optional<TBounds> LinInterval(double ccc, double r, double u, std::int64_t n, double level);

// Several models against one expr column on the same resamples: for each
// model after the first, each value's difference (model − first) with its
// interval and the share of resamples in which it is better than the first;
// for each model the share of resamples in which it is best on RMSE and on CCC.
// A tie splits a resample's share equally among the tied models. The largest
// error's difference keeps its point value alone (kNoMaximumInterval).
struct TValueDifference {
  std::string name;
  std::optional<double> difference;  // of the exact point values
  std::optional<TBounds> bounds;
  std::string why;
  bool percentile_fallback = false;
  std::optional<double> better;  // share of resamples where the model is better (a tie counts half)
};
struct TModelComparison {
  std::vector<TValueDifference> differences;  // empty for the first model
  std::optional<double> best_rmse, best_ccc;
};
struct TComparison {
  std::optional<std::string> why;
  std::vector<TModelComparison> models;  // in the order given
};
TComparison CompareModels(std::span<const double> expr, std::span<const std::span<const double>> calcs,
                          std::optional<std::span<const double>> train, const TBootstrapOptions& options);
// The comparison as one without the report's values gives it: the window's
// values' differences alone.
TComparison AgreementOnly(const TComparison& comparison);

}  // namespace velmora
