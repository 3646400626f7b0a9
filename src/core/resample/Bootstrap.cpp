// The bootstrap: resamples drawn and summed on several threads, each
// resample's values written to its own row; the jackknife's acceleration;
// BCa and percentile bounds read from each value's sorted replicates.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "catalogue/Catalogue.h"
#include "exact/ExactStatistics.h"
#include "report/Report.h"
#include "resample/Generator.h"
#include "resample/Intervals.h"
#include "resample/Quantiles.h"
#include "resample/ReplicateValues.h"
#include "resample/SettledBounds.h"

namespace velmora {

namespace {

using L = long double;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr const char* kTooFew = "fewer than 3 pairs";

using TPoints = TPointValues;

// The columns of every model on the same rows, and their fixed terms.
struct TModels {
  std::span<const double> expr;
  std::span<const std::span<const double>> calcs;
  std::vector<TFixedTerms> fixed;
  bool train = false;
  std::optional<std::span<const double>> train_values;
};

TModels ModelsOf(std::span<const double> expr, std::span<const std::span<const double>> calcs,
                 std::optional<std::span<const double>> train) {
  TModels models{expr, calcs, {}, train.has_value(), train};
  for (const std::span<const double> calc : calcs) models.fixed.push_back(FixedTermsOf(expr, calc, train));
  return models;
}

// The values a caller reads of one replicate, from each model's values.
using TDerive = std::function<void(std::span<const TReplicateRow> rows, std::span<double> out)>;

// Every resample's derived values (resamples × width) and, when asked, the
// first model's criteria.
struct TReplicateTable {
  std::size_t width = 0;
  std::vector<double> values;
  std::vector<std::int8_t> criteria;
};

unsigned ThreadCount(unsigned asked, std::int64_t resamples) {
  const unsigned count = asked != 0 ? asked : std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::min<std::int64_t>(count, resamples));
}

// The next indices of a resample of n pairs into `indices`.
void Draw(TResampleDraws& draws, std::uint64_t n, std::span<std::uint32_t> indices) {
  for (std::uint32_t& i : indices) i = static_cast<std::uint32_t>(draws.Below(n));
}

// A resample's indices are drawn and added in chunks of this many, so that
// no thread holds n of them.
constexpr std::size_t kDrawChunk = 4096;

TReplicateTable Replicates(const TModels& models, const TBootstrapOptions& options, std::size_t width,
                           const TDerive& derive, bool criteria) {
  TReplicateTable table;
  table.width = width;
  const auto resamples = static_cast<std::size_t>(options.resamples);
  table.values.resize(resamples * width);
  if (criteria) table.criteria.resize(resamples * kCriterionCount);
  const std::size_t n = models.expr.size();
  // Each resample's row depends on the seed and its number alone, so the
  // split of the resamples among the threads does not matter.
  const auto work = [&](std::size_t first, std::size_t last) {
    std::vector<std::uint32_t> indices(std::min(n, kDrawChunk));
    std::vector<TReplicateRow> rows(models.calcs.size());
    std::vector<TReplicateSums> sums(models.calcs.size());
    for (std::size_t b = first; b < last; ++b) {
      TResampleDraws draws(options.seed, b);
      std::fill(sums.begin(), sums.end(), TReplicateSums{});
      for (std::size_t drawn = 0; drawn < n; drawn += indices.size()) {
        const std::span<std::uint32_t> chunk(indices.data(), std::min(indices.size(), n - drawn));
        Draw(draws, n, chunk);
        for (std::size_t m = 0; m < models.calcs.size(); ++m) {
          AddPairs(models.expr, models.calcs[m], models.fixed[m], chunk, sums[m]);
        }
      }
      for (std::size_t m = 0; m < models.calcs.size(); ++m) {
        if (!ValuesOfSums(sums[m], models.fixed[m], rows[m])) {
          // A bound could not vouch for the replicate: its exact values.
          const auto all = ResampleIndices(options.seed, b, static_cast<std::uint32_t>(n));
          ExactRow(models.expr, models.calcs[m], models.train_values, all, rows[m]);
        }
      }
      derive(rows, std::span<double>(table.values.data() + b * width, width));
      if (criteria) {
        const auto decided = CriteriaOfValues(rows.front(), models.train);
        std::copy(decided.begin(), decided.end(), table.criteria.data() + b * kCriterionCount);
      }
    }
  };
  const unsigned threads = ThreadCount(options.threads, options.resamples);
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) {
    pool.emplace_back(work, resamples * t / threads, resamples * (t + 1) / threads);
  }
  work(0, resamples / threads);
  for (std::thread& thread : pool) thread.join();
  return table;
}

// The two most extreme values of a column and where the first lies, for the
// extremes of the column without one pair.
struct TTopTwo {
  double best = 0, second = 0;
  std::size_t at = 0;
  double Without(std::size_t i) const { return i == at ? second : best; }
};

template <typename Value, typename Before>
TTopTwo TopTwo(std::size_t n, Value value, Before before) {
  TTopTwo top{value(0), value(0), 0};
  bool second_set = false;
  for (std::size_t i = 1; i < n; ++i) {
    const double v = value(i);
    if (before(v, top.best)) {
      top.second = top.best;
      top.best = v;
      top.at = i;
      second_set = true;
    } else if (!second_set || before(v, top.second)) {
      top.second = v;
      second_set = true;
    }
  }
  return top;
}

// One model's sums over all pairs and its extremes, from which the sums
// without any one pair follow.
struct TLeaveOneOut {
  TReplicateSums total;
  TTopTwo min_x, max_x, min_y, max_y, max_a;
};

TLeaveOneOut LeaveOneOutOf(std::span<const double> expr, std::span<const double> calc, const TFixedTerms& fixed) {
  TLeaveOneOut loo;
  std::vector<std::uint32_t> all(expr.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint32_t>(i);
  AddPairs(expr, calc, fixed, all, loo.total);
  const std::size_t n = expr.size();
  const auto less = [](double a, double b) { return a < b; };
  const auto greater = [](double a, double b) { return a > b; };
  loo.min_x = TopTwo(
      n, [&](std::size_t i) { return expr[i]; }, less);
  loo.max_x = TopTwo(
      n, [&](std::size_t i) { return expr[i]; }, greater);
  loo.min_y = TopTwo(
      n, [&](std::size_t i) { return calc[i]; }, less);
  loo.max_y = TopTwo(
      n, [&](std::size_t i) { return calc[i]; }, greater);
  loo.max_a = TopTwo(
      n,
      [&](std::size_t i) {
        // In the units of the sums (scaled by 2^scale as AddPairs scales them).
        return static_cast<double>(std::ldexp(std::fabs(static_cast<L>(calc[i]) - expr[i]), fixed.scale));
      },
      greater);
  return loo;
}

TReplicateSums Without(const TLeaveOneOut& loo, std::span<const double> expr, std::span<const double> calc,
                       const TFixedTerms& fixed, std::size_t i) {
  TReplicateSums s = loo.total;
  RemovePair(expr, calc, fixed, i, s);
  s.min_x = loo.min_x.Without(i);
  s.max_x = loo.max_x.Without(i);
  s.min_y = loo.min_y.Without(i);
  s.max_y = loo.max_y.Without(i);
  s.max_a = loo.max_a.Without(i);
  return s;
}

// The BCa acceleration of each derived value from the jackknife: a =
// Σ(θ̄ − θᵢ)³ / (6·(Σ(θ̄ − θᵢ)²)^{3/2}); empty where it is degenerate (no
// spread among the leave-one-out values, or one of them undefined).
std::vector<std::optional<L>> Accelerations(const TModels& models, std::size_t width, const TDerive& derive) {
  const std::size_t n = models.expr.size();
  std::vector<TLeaveOneOut> loo;
  for (std::size_t m = 0; m < models.calcs.size(); ++m) {
    loo.push_back(LeaveOneOutOf(models.expr, models.calcs[m], models.fixed[m]));
  }
  std::vector<TReplicateRow> rows(models.calcs.size());
  std::vector<double> out(width);
  const auto leave_out = [&](std::size_t i) {
    for (std::size_t m = 0; m < models.calcs.size(); ++m) {
      if (!ValuesOfSums(Without(loo[m], models.expr, models.calcs[m], models.fixed[m], i), models.fixed[m], rows[m])) {
        std::vector<std::uint32_t> rest;
        rest.reserve(n - 1);
        for (std::size_t j = 0; j < n; ++j) {
          if (j != i) rest.push_back(static_cast<std::uint32_t>(j));
        }
        ExactRow(models.expr, models.calcs[m], models.train_values, rest, rows[m]);
      }
    }
    derive(rows, out);
  };
  // Two passes, so that no n × width table is kept: the means, then the
  // moments about them.
  std::vector<L> mean(width, 0);
  std::vector<bool> undefined(width, false);
  for (std::size_t i = 0; i < n; ++i) {
    leave_out(i);
    for (std::size_t v = 0; v < width; ++v) {
      if (std::isnan(out[v])) undefined[v] = true;
      mean[v] += out[v];
    }
  }
  for (L& m : mean) m /= static_cast<L>(n);
  std::vector<L> squares(width, 0), cubes(width, 0);
  for (std::size_t i = 0; i < n; ++i) {
    leave_out(i);
    for (std::size_t v = 0; v < width; ++v) {
      const L e = mean[v] - out[v];
      squares[v] += e * e;
      cubes[v] += e * e * e;
    }
  }
  std::vector<std::optional<L>> a(width);
  for (std::size_t v = 0; v < width; ++v) {
    if (undefined[v] || !(squares[v] > 0)) continue;
    const L value = cubes[v] / (6 * std::pow(squares[v], 1.5L));
    if (std::isfinite(value)) a[v] = value;
  }
  return a;
}

struct TIntervalOutcome {
  std::optional<TBounds> bounds;
  std::string why;
  bool fallback = false;
  std::int64_t undefined = 0;
};

// The interval of column `v` of the table around the point value.
TIntervalOutcome IntervalOf(const TReplicateTable& table, std::size_t v, double point,
                            const std::optional<L>& acceleration, const TBootstrapOptions& options) {
  TIntervalOutcome outcome;
  std::vector<double> sorted;
  sorted.reserve(static_cast<std::size_t>(options.resamples));
  for (std::size_t b = 0; b < static_cast<std::size_t>(options.resamples); ++b) {
    const double x = table.values[b * table.width + v];
    if (std::isnan(x)) {
      ++outcome.undefined;
    } else {
      sorted.push_back(x);
    }
  }
  if (sorted.size() < 2) {
    outcome.why = "fewer than 2 resamples define it";
    return outcome;
  }
  std::sort(sorted.begin(), sorted.end());
  const L alpha = 1 - static_cast<L>(options.level);
  L low = alpha / 2, high = 1 - alpha / 2;
  if (options.method == TIntervalMethod::Bca) {
    // z0 from the share of replicates below the point value (ties count
    // half); a share of 0 or 1 leaves no bias correction to make.
    const auto below = std::lower_bound(sorted.begin(), sorted.end(), point) - sorted.begin();
    const auto equal = std::upper_bound(sorted.begin(), sorted.end(), point) - sorted.begin() - below;
    const L share = (static_cast<L>(below) + static_cast<L>(equal) / 2) / static_cast<L>(sorted.size());
    if (!acceleration || !(share > 0 && share < 1)) {
      outcome.fallback = true;
    } else {
      const L z0 = NormalQuantile(share);
      const L a = *acceleration;
      const auto adjusted = [&](L p, L& out) {
        const L t = z0 + NormalQuantile(p);
        const L denominator = 1 - a * t;
        if (!(denominator > 0)) return false;
        out = NormalCdf(z0 + t / denominator);
        return true;
      };
      L bca_low = 0, bca_high = 0;
      if (adjusted(low, bca_low) && adjusted(high, bca_high)) {
        low = bca_low;
        high = bca_high;
      } else {
        outcome.fallback = true;
      }
    }
  }
  outcome.bounds = TBounds{SortedQuantile(sorted, low), SortedQuantile(sorted, high)};
  return outcome;
}

std::vector<std::optional<L>> AccelerationsIfBca(const TModels& models, std::size_t width, const TDerive& derive,
                                                 const TBootstrapOptions& options) {
  if (options.method != TIntervalMethod::Bca) return std::vector<std::optional<L>>(width);
  return Accelerations(models, width, derive);
}

// Which way a value is better, for the comparison of models.
enum class TBetter { Higher, Lower, NearerOne, SmallerSize };

TBetter BetterOf(TValueId id) {
  switch (id) {
    case TValueId::Rmse:
    case TValueId::Mae:
    case TValueId::MaxAbsError:
    case TValueId::R02Difference:
    case TValueId::Rm2Delta:
    case TValueId::Rm2ScaledDelta:
      return TBetter::Lower;
    case TValueId::K:
    case TValueId::KPrime:
      return TBetter::NearerOne;
    case TValueId::R2R02Ratio:
    case TValueId::R2R02PrimeRatio:
      return TBetter::SmallerSize;
    default:
      return TBetter::Higher;
  }
}

// 1 when `model` is better than `first`, 0 when worse, 0.5 on a tie, NaN
// when either is undefined.
double Better(TValueId id, double model, double first) {
  if (std::isnan(model) || std::isnan(first)) return kNaN;
  const auto ordered = [](double better, double worse) { return better < worse ? 1.0 : better == worse ? 0.5 : 0.0; };
  switch (BetterOf(id)) {
    case TBetter::Higher:
      return ordered(first, model);
    case TBetter::Lower:
      return ordered(model, first);
    case TBetter::NearerOne:
      return ordered(std::fabs(model - 1), std::fabs(first - 1));
    case TBetter::SmallerSize:
      return ordered(std::fabs(model), std::fabs(first));
  }
  return kNaN;
}

// The share of `decided` resamples given `wins[k]` resamples won in a tie of
// k + 1 models.
double TiedShare(const std::vector<std::int64_t>& wins, std::int64_t decided) {
  L total = 0;
  for (std::size_t k = 0; k < wins.size(); ++k) total += static_cast<L>(wins[k]) / static_cast<L>(k + 1);
  return static_cast<double>(total / static_cast<L>(decided));
}

bool ValidOptions(const TBootstrapOptions& options) {
  return options.level > 0 && options.level < 1 && options.resamples >= 1 && options.resamples <= kMaxResamples;
}

}  // namespace

const char* IntervalMethodName(TIntervalMethod method) { return method == TIntervalMethod::Bca ? "bca" : "percentile"; }

std::vector<std::uint32_t> ResampleIndices(std::uint64_t seed, std::uint64_t b, std::uint32_t n) {
  std::vector<std::uint32_t> indices(n);
  TResampleDraws draws(seed, b);
  Draw(draws, n, indices);
  return indices;
}

TBootstrapIntervals BootstrapIntervals(std::span<const double> expr, std::span<const double> calc,
                                       std::optional<std::span<const double>> train, const TBootstrapOptions& options) {
  TBootstrapIntervals result;
  result.options = options;
  result.n = static_cast<std::int64_t>(expr.size());
  const std::size_t width = options.report ? kValueCount : kWindowValueCount;
  const TPoints points = ExactPointValues(expr, calc, train);
  for (std::size_t v = 0; v < width; ++v) {
    result.values.push_back({ValueName(static_cast<TValueId>(v)), points[v], std::nullopt, "", false, 0});
  }
  if (options.report) {
    for (std::size_t c = 0; c < kCriterionCount; ++c) result.holds.push_back({CriterionName(c), std::nullopt});
  }
  if (expr.size() < 3 || !ValidOptions(options)) {
    result.why = expr.size() < 3 ? kTooFew : "the options are out of range";
    for (TValueInterval& value : result.values) value.why = *result.why;
    return result;
  }
  const std::span<const double> calcs[] = {calc};
  const TModels models = ModelsOf(expr, calcs, train);
  const TDerive derive = [width](std::span<const TReplicateRow> rows, std::span<double> out) {
    std::copy_n(rows.front().begin(), width, out.begin());
  };
  const TReplicateTable table = Replicates(models, options, width, derive, options.report);
  const std::vector<std::optional<L>> acceleration = AccelerationsIfBca(models, width, derive, options);
  for (std::size_t v = 0; v < width; ++v) {
    TValueInterval& value = result.values[v];
    const auto id = static_cast<TValueId>(v);
    if (id == TValueId::MaxAbsError) {
      value.why = kNoMaximumInterval;
      continue;
    }
    if (!value.value) {
      value.why = "the value is undefined on the data";
      continue;
    }
    TIntervalOutcome outcome = IntervalOf(table, v, *value.value, acceleration[v], options);
    if (outcome.bounds) {
      outcome.bounds = Settled(*outcome.bounds, *value.value, ReplicateSlack(id, *value.value), RangeOf(id));
    }
    value.bounds = outcome.bounds;
    value.why = outcome.why;
    value.percentile_fallback = outcome.fallback;
    value.undefined = outcome.undefined;
  }
  // A resample counts as undefined when a value that the data define is not;
  // also counted over the window's values alone, for a view without the report.
  const auto undefined_among = [&](std::size_t b, std::size_t count) {
    for (std::size_t v = 0; v < count; ++v) {
      if (points[v] && std::isnan(table.values[b * width + v])) return true;
    }
    return false;
  };
  for (std::size_t b = 0; b < static_cast<std::size_t>(options.resamples); ++b) {
    if (!undefined_among(b, width)) continue;
    ++result.undefined;
    result.undefined_window += undefined_among(b, std::min(width, kWindowValueCount));
  }
  for (std::size_t c = 0; c < result.holds.size(); ++c) {
    std::int64_t decided = 0, held = 0;
    for (std::size_t b = 0; b < static_cast<std::size_t>(options.resamples); ++b) {
      const std::int8_t code = table.criteria[b * kCriterionCount + c];
      decided += code >= 0;
      held += code == 1;
    }
    if (decided > 0) result.holds[c].share = static_cast<double>(held) / static_cast<double>(decided);
  }
  return result;
}

TComparison CompareModels(std::span<const double> expr, std::span<const std::span<const double>> calcs,
                          std::optional<std::span<const double>> train, const TBootstrapOptions& options) {
  TComparison comparison;
  const std::size_t count = calcs.size();
  comparison.models.resize(count);
  if (count == 0) return comparison;
  const std::size_t width = options.report ? kValueCount : kWindowValueCount;
  std::vector<TPoints> points;
  for (const std::span<const double> calc : calcs) points.push_back(ExactPointValues(expr, calc, train));
  for (std::size_t m = 1; m < count; ++m) {
    for (std::size_t v = 0; v < width; ++v) {
      TValueDifference difference;
      difference.name = ValueName(static_cast<TValueId>(v));
      if (points[m][v] && points[0][v]) {
        difference.difference = static_cast<double>(static_cast<L>(*points[m][v]) - *points[0][v]);
      }
      comparison.models[m].differences.push_back(difference);
    }
  }
  if (expr.size() < 3 || !ValidOptions(options)) {
    comparison.why = expr.size() < 3 ? kTooFew : "the options are out of range";
    for (TModelComparison& model : comparison.models) {
      for (TValueDifference& difference : model.differences) difference.why = *comparison.why;
    }
    return comparison;
  }
  // Per resample: each later model's differences, then whether it is better,
  // then every model's RMSE and CCC.
  const std::size_t differences = (count - 1) * width;
  const std::size_t table_width = 2 * differences + 2 * count;
  const TDerive derive = [&](std::span<const TReplicateRow> rows, std::span<double> out) {
    for (std::size_t m = 1; m < count; ++m) {
      for (std::size_t v = 0; v < width; ++v) {
        const double model = rows[m][v], first = rows[0][v];
        out[(m - 1) * width + v] = static_cast<double>(static_cast<L>(model) - first);
        out[differences + (m - 1) * width + v] = Better(static_cast<TValueId>(v), model, first);
      }
    }
    for (std::size_t m = 0; m < count; ++m) {
      out[2 * differences + 2 * m] = rows[m][static_cast<std::size_t>(TValueId::Rmse)];
      out[2 * differences + 2 * m + 1] = rows[m][static_cast<std::size_t>(TValueId::Ccc)];
    }
  };
  const TModels models = ModelsOf(expr, calcs, train);
  const TReplicateTable table = Replicates(models, options, table_width, derive, false);
  const std::vector<std::optional<L>> acceleration = AccelerationsIfBca(models, table_width, derive, options);
  const auto resamples = static_cast<std::size_t>(options.resamples);
  for (std::size_t m = 1; m < count; ++m) {
    for (std::size_t v = 0; v < width; ++v) {
      TValueDifference& difference = comparison.models[m].differences[v];
      const std::size_t column = (m - 1) * width + v;
      const auto id = static_cast<TValueId>(v);
      if (id == TValueId::MaxAbsError) {
        difference.why = kNoMaximumInterval;
        continue;
      }
      if (!difference.difference) {
        difference.why = "the value is undefined on the data";
        continue;
      }
      TIntervalOutcome outcome = IntervalOf(table, column, *difference.difference, acceleration[column], options);
      if (outcome.bounds) {
        // The difference's replicates carry the errors of both models' values.
        const double slack = ReplicateSlack(id, *points[m][v]) + ReplicateSlack(id, *points[0][v]);
        outcome.bounds = Settled(*outcome.bounds, *difference.difference, slack, DifferenceRange(RangeOf(id)));
      }
      difference.bounds = outcome.bounds;
      difference.why = outcome.why;
      difference.percentile_fallback = outcome.fallback;
      // Ties counted in halves: wins[0] won outright, wins[1] tied.
      std::vector<std::int64_t> wins(2, 0);
      std::int64_t decided = 0;
      for (std::size_t b = 0; b < resamples; ++b) {
        const double x = table.values[b * table_width + differences + column];
        if (std::isnan(x)) continue;
        ++decided;
        wins[0] += x == 1;
        wins[1] += x == 0.5;
      }
      if (decided > 0) difference.better = TiedShare(wins, decided);
    }
  }
  // The best models of each resample on RMSE (the lowest) and on CCC (the
  // highest); resamples with an undefined one left out. wins[m][k]: the
  // resamples model m is best in with k others.
  using TWins = std::vector<std::vector<std::int64_t>>;
  TWins best_rmse(count, std::vector<std::int64_t>(count, 0)), best_ccc = best_rmse;
  std::int64_t rmse_decided = 0, ccc_decided = 0;
  for (std::size_t b = 0; b < resamples; ++b) {
    const double* row = table.values.data() + b * table_width + 2 * differences;
    const auto best = [&](std::size_t offset, bool lowest, TWins& wins, std::int64_t& decided) {
      double top = row[offset];
      for (std::size_t m = 0; m < count; ++m) {
        const double x = row[2 * m + offset];
        if (std::isnan(x)) return;
        if (lowest ? x < top : x > top) top = x;
      }
      std::size_t tied = 0;
      for (std::size_t m = 0; m < count; ++m) tied += row[2 * m + offset] == top;
      for (std::size_t m = 0; m < count; ++m) wins[m][tied - 1] += row[2 * m + offset] == top;
      ++decided;
    };
    best(0, true, best_rmse, rmse_decided);
    best(1, false, best_ccc, ccc_decided);
  }
  for (std::size_t m = 0; m < count; ++m) {
    if (rmse_decided > 0) comparison.models[m].best_rmse = TiedShare(best_rmse[m], rmse_decided);
    if (ccc_decided > 0) comparison.models[m].best_ccc = TiedShare(best_ccc[m], ccc_decided);
  }
  return comparison;
}

TBootstrapIntervals AgreementOnly(const TBootstrapIntervals& intervals) {
  TBootstrapIntervals view = intervals;
  view.options.report = false;
  if (view.values.size() > kWindowValueCount) view.values.resize(kWindowValueCount);
  view.holds.clear();
  view.undefined = intervals.undefined_window;
  return view;
}

TComparison AgreementOnly(const TComparison& comparison) {
  TComparison view = comparison;
  for (TModelComparison& model : view.models) {
    if (model.differences.size() > kWindowValueCount) model.differences.resize(kWindowValueCount);
  }
  return view;
}

}  // namespace velmora
