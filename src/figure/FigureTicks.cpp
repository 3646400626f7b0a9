// The nice ticks of an axis: the step, the exact tick values and their
// labels, with an offset in the axis title for a range far from zero.

#include <cmath>
#include <optional>

#include "Figure.h"
#include "FigureMetrics.h"
#include "FigureNumbers.h"
#include "numeric/Checked.h"

namespace velmora {

namespace {

using namespace layout;

constexpr std::int64_t kMaxTickIndex = 1000000000000000000;

// 10^n, exact for 0 <= n <= 27 in extended precision.
Ext Pow10(int n) {
  Ext p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// v / (m·10^e), scaling by an exact power of ten.
Ext InSteps(Ext v, int m, int e) { return e >= 0 ? v / (m * Pow10(e)) : v * Pow10(-e) / m; }

Ext TickValue(std::int64_t q, int e) { return e >= 0 ? q * Pow10(e) : q / Pow10(-e); }

struct TStep {
  int m = 1, e = 0;
  std::int64_t first = 0, last = -1;
  std::int64_t Count() const { return last - first + 1; }
  // Steps compare by size: m·10^e.
  bool LargerThan(const TStep& other) const { return e != other.e ? e > other.e : m > other.m; }
};

std::optional<TStep> StepFor(Ext lo, Ext hi, int m, int e) {
  const Ext a = InSteps(lo, m, e);
  const Ext b = InSteps(hi, m, e);
  const Ext limit = static_cast<Ext>(kMaxTickIndex) / 5;
  if (!(std::fabs(a) < limit && std::fabs(b) < limit)) return std::nullopt;
  TStep step{m, e, static_cast<std::int64_t>(std::ceil(a)), static_cast<std::int64_t>(std::floor(b))};
  if (step.Count() < 0) step.last = step.first - 1;
  return step;
}

std::int64_t DistanceFromGoodCount(std::int64_t count) {
  if (count < 4) return 4 - count;
  if (count > 8) return count - 8;
  return 0;
}

}  // namespace

std::vector<TTick> NiceTicks(long double lo, long double hi, char separator, std::string* offset) {
  if (offset != nullptr) offset->clear();
  const Ext width = hi - lo;
  if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(width) || !(width > 0)) return {};
  const int e0 = static_cast<int>(std::floor(std::log10(width)));
  std::optional<TStep> best;
  for (int e = e0 - 2; e <= e0 + 1; ++e) {
    for (const int m : {1, 2, 5}) {
      const std::optional<TStep> step = StepFor(lo, hi, m, e);
      if (!step) continue;
      if (!best) {
        best = step;
        continue;
      }
      const std::int64_t d = DistanceFromGoodCount(step->Count()), best_d = DistanceFromGoodCount(best->Count());
      if (d < best_d || (d == best_d && step->LargerThan(*best))) best = step;
    }
  }
  if (!best || best->Count() <= 0) return {};

  std::vector<TTick> ticks;
  bool fixed = best->e > -5 && best->e < 6;
  for (std::int64_t k = best->first; k <= best->last; ++k) {
    TTick tick;
    tick.q = k * best->m;
    tick.e = best->e;
    tick.label = FixedLabel(tick.q, tick.e, separator);
    if (CodePoints(tick.label) > kMaxLabelLength) fixed = false;
    tick.offset = static_cast<double>((TickValue(tick.q, tick.e) - lo) / width);
    ticks.push_back(std::move(tick));
  }
  if (fixed) return ticks;
  const bool fixed_step = best->e > -5 && best->e < 6;
  const std::int64_t span = ticks.back().q - ticks.front().q;
  std::int64_t unit = 10;  // a power of ten above the span
  while (unit <= span) unit *= 10;
  const std::int64_t largest = std::max(std::abs(ticks.front().q), std::abs(ticks.back().q));
  if (largest >= 1000 * unit) {
    // Labels relative to the multiple of `unit` at or below the first tick
    // (a range of a few ulps too): fixed, or scientific for a small step.
    std::int64_t base = ticks.front().q / unit * unit;
    if (base > ticks.front().q) base -= unit;
    for (TTick& tick : ticks) {
      tick.label =
          fixed_step ? FixedLabel(tick.q - base, tick.e, separator) : ScientificLabel(tick.q - base, tick.e, separator);
    }
    if (offset != nullptr) {
      std::int64_t q = base < 0 ? -base : base;
      int e = best->e;
      while (q % 10 == 0) {
        q /= 10;
        ++e;
      }
      const std::string fixed_text = FixedLabel(q, e, separator);
      const bool short_text = e > -5 && CodePoints(fixed_text) <= kMaxLabelLength;
      *offset = std::string(base < 0 ? "+ " : "\u2212 ") + (short_text ? fixed_text : ScientificLabel(q, e, separator));
    }
    return ticks;
  }
  for (TTick& tick : ticks) tick.label = ScientificLabel(tick.q, tick.e, separator);
  return ticks;
}

}  // namespace velmora
