// The report's values of the errors taken one by one: the largest error and
// the MAE-based judgement, both decided in extended precision.

#include "report/Errors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "report/ReportValue.h"

namespace velmora {

std::int64_t SetAsideCount(std::int64_t n) { return n / 20; }

namespace report_parts {

namespace {

Ext Error(std::span<const double> expr, std::span<const double> calc, std::size_t i) {
  return static_cast<Ext>(expr[i]) - calc[i];
}

}  // namespace

// A difference of two doubles is within half an ulp of the extended format.
TLargestError LargestError(std::span<const double> expr, std::span<const double> calc) {
  Ext largest = -1;
  std::size_t largest_row = 0;
  for (std::size_t i = 0; i < expr.size(); ++i) {
    const Ext e = std::fabs(Error(expr, calc, i));
    if (e > largest) {
      largest = e;
      largest_row = i;
    }
  }
  TLargestError result{Value(largest), std::nullopt};
  if (result.value.value) result.row = static_cast<std::int64_t>(largest_row) + 1;
  return result;
}

// Against the training range R: good when MAE ≤ 0.1·R and MAE + 3σ ≤ 0.2·R,
// bad when MAE > 0.15·R or MAE + 3σ > 0.25·R, else moderate; σ is the sample
// standard deviation of the kept absolute errors.
TErrorJudgement JudgeErrors(std::span<const double> expr, std::span<const double> calc, Ext training_range) {
  const std::size_t n = expr.size();
  const std::size_t set_aside = static_cast<std::size_t>(SetAsideCount(static_cast<std::int64_t>(n)));
  const std::size_t kept = n - set_aside;
  if (kept < 2) return {std::nullopt, n == 0 ? TUndefined::NoPairs : TUndefined::TooFewKept};
  std::vector<std::uint32_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
  const auto size = [&](std::uint32_t i) { return std::fabs(Error(expr, calc, i)); };
  if (set_aside > 0) {
    std::nth_element(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(set_aside - 1), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return size(a) > size(b); });
    // The element at set_aside − 1 is the smallest of the largest; the ones
    // before it are no smaller, so the first set_aside are the largest.
  }
  const std::span<const std::uint32_t> rest(order.data() + set_aside, kept);
  Ext sum = 0;
  for (const std::uint32_t i : rest) sum += size(i);
  const Ext count = static_cast<Ext>(kept);
  const Ext first = sum / count;
  Ext deviations = 0, squares = 0;
  for (const std::uint32_t i : rest) {
    const Ext d = size(i) - first;
    deviations += d;
    squares += d * d;
  }
  const Ext mae = first + deviations / count;
  const Ext spread = std::sqrt(std::max<Ext>(0, squares - deviations * deviations / count) / (count - 1));
  const Ext upper = mae + 3 * spread;
  const Ext range = training_range;
  if (10 * mae <= range && 5 * upper <= range) return {TMaeJudgement::Good, TUndefined::None};
  if (20 * mae > 3 * range || 4 * upper > range) return {TMaeJudgement::Bad, TUndefined::None};
  return {TMaeJudgement::Moderate, TUndefined::None};
}

}  // namespace report_parts

}  // namespace velmora
