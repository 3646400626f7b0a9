#include "resample/ReplicateValues.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "exact/ExactStatistics.h"
#include "report/Report.h"
#include "stats/Iic.h"

namespace velmora {

namespace {

using L = long double;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr L kNaNL = std::numeric_limits<L>::quiet_NaN();
// (offset/spread)² from which the data take the offset-safe forms throughout.
constexpr long double kOffsetRatio = 1e10L;

constexpr const char* kValueNames[kValueCount] = {
    "r",
    "r2",
    "ccc",
    "iic",
    "rm2",
    "rmse",
    "mae",
    "max_abs_error",
    "q2_f1",
    "q2_f2",
    "q2_f3",
    "k",
    "k_prime",
    "r0_2",
    "r0_2_prime",
    "r2_r0_2_ratio",
    "r2_r0_2_prime_ratio",
    "r0_2_difference",
    "rm2_expr_on_calc",
    "rm2_calc_on_expr",
    "rm2_average",
    "rm2_delta",
    "rm2_scaled_expr_on_calc",
    "rm2_scaled_calc_on_expr",
    "rm2_scaled_average",
    "rm2_scaled_delta",
};

constexpr const char* kCriterionNames[kCriterionCount] = {"golbraikh_tropsha", "r0_2_difference", "rm2", "ccc", "q2"};

void Put(TReplicateRow& values, TValueId id, L v) {
  values[static_cast<std::size_t>(id)] = std::isfinite(v) ? static_cast<double>(v) : kNaN;
}

// r0² of p regressed through the origin on q, from the raw sums P = Σp²,
// Q = Σq², M = Σpq and the centred sum of squares of p: 1 − (PQ − M²)/(Q·Spp).
L OriginDetermination(L p, L q, L m, L spp, bool p_constant) {
  if (q == 0 || p_constant) return std::numeric_limits<L>::quiet_NaN();
  return 1 - (p * q - m * m) / (q * spp);
}

L Rm2(L r2, L r02) { return r2 * (1 - std::sqrt(std::fabs(r2 - r02))); }

// The largest deviation of the data from the pivots picks the power of two
// that brings the deviations near 1, where neither their squares nor their
// sums leave the double range; data whose offset is large against their
// spread are marked for the offset-safe forms.
void SpreadAndScale(std::span<const double> expr, std::span<const double> calc, TFixedTerms& fixed) {
  L largest = 0, xx = 0, yy = 0;
  for (std::size_t i = 0; i < expr.size(); ++i) {
    const L u = expr[i] - static_cast<L>(fixed.expr_pivot), v = calc[i] - static_cast<L>(fixed.calc_pivot);
    const L w = static_cast<L>(calc[i]) - expr[i];
    largest = std::max({largest, std::fabs(u), std::fabs(v), std::fabs(w)});
    xx += u * u;
    yy += v * v;
  }
  int exponent = 0;
  std::frexp(largest, &exponent);
  if (largest > 0 && (exponent > 400 || exponent < -400)) fixed.scale = -exponent;
  // The through-origin forms lose about (offset/spread)² units of the
  // format's last place: from a ratio of 1e5 the offset-safe forms take over.
  const L n = static_cast<L>(expr.size());
  const auto far = [&](double pivot, L squares) {
    return squares == 0 || static_cast<L>(pivot) * pivot * n > kOffsetRatio * squares;
  };
  fixed.offset = fixed.scale != 0 || (n > 0 && (far(fixed.expr_pivot, xx) || far(fixed.calc_pivot, yy)));
}

// pivot − the mean of `values`, to extended precision: the sum is kept with
// its compensation and the quotient with its remainder, so that an offset
// as large as 1e15 leaves the difference exact but for its last bits.
L PivotFromMean(std::span<const double> values, double pivot) {
  L sum = 0, compensation = 0;
  for (const double v : values) {
    const L t = sum + v;
    compensation += std::fabs(sum) >= std::fabs(v) ? (sum - t) + v : (v - t) + sum;
    sum = t;
  }
  const L n = static_cast<L>(values.size());
  const L quotient = sum / n;
  const L remainder = std::fma(-quotient, n, sum);
  return (pivot - quotient) - (remainder + compensation) / n;
}

// One pair's deviations from the pivots and its error, scaled by 2^scale.
struct TDeviations {
  double u, v, w;
};

template <bool Scaled>
TDeviations DeviationsOf(double e, double c, double cx, double cy, int scale) {
  if constexpr (Scaled) {
    return {static_cast<double>(std::ldexp(static_cast<L>(e) - cx, scale)),
            static_cast<double>(std::ldexp(static_cast<L>(c) - cy, scale)),
            static_cast<double>(std::ldexp(static_cast<L>(c) - e, scale))};
  } else {
    return {e - cx, c - cy, c - e};
  }
}

template <bool Scaled>
void AddPairsAt(std::span<const double> expr, std::span<const double> calc, const TFixedTerms& fixed,
                std::span<const std::uint32_t> indices, TReplicateSums& s) {
  if (indices.empty()) return;
  if (s.n == 0) {
    s.min_x = s.max_x = expr[indices[0]];
    s.min_y = s.max_y = calc[indices[0]];
  }
  double min_x = s.min_x, max_x = s.max_x, min_y = s.min_y, max_y = s.max_y, max_a = s.max_a;
  std::int64_t above = 0;
  const double cx = fixed.expr_pivot, cy = fixed.calc_pivot;
  const int scale = fixed.scale;
  // The sums of short blocks in doubles (the x87 stack holds too few
  // accumulators to keep them in registers), each block's total added in
  // extended precision: a block's rounding errors stay near 2^-53 of its
  // total, far inside the replicates' use.
  constexpr std::size_t kBlock = 64;
  constexpr std::size_t kAhead = 32;
  // From about the size of a core's second-level cache.
  const bool far = expr.size() >= (std::size_t{1} << 15);
  for (std::size_t start = 0; start < indices.size(); start += kBlock) {
    const std::size_t stop = std::min(indices.size(), start + kBlock);
    double x = 0, y = 0, xx = 0, yy = 0, xy = 0, d = 0, dd = 0, a = 0;
    for (std::size_t k = start; k < stop; ++k) {
      // The pairs of a large data set are far apart in memory: each is
      // asked for some pairs ahead of its use.
      if (far && k + kAhead < indices.size()) {
        __builtin_prefetch(expr.data() + indices[k + kAhead]);
        __builtin_prefetch(calc.data() + indices[k + kAhead]);
      }
      const std::uint32_t i = indices[k];
      const double e = expr[i], c = calc[i];
      const auto [u, v, w] = DeviationsOf<Scaled>(e, c, cx, cy, scale);
      const double size = std::fabs(w);
      x += u;
      y += v;
      xx += u * u;
      yy += v * v;
      xy += u * v;
      d += w;
      dd += w * w;
      a += size;
      above += w > 0;
      min_x = std::min(min_x, e);
      max_x = std::max(max_x, e);
      min_y = std::min(min_y, c);
      max_y = std::max(max_y, c);
      max_a = std::max(max_a, size);
    }
    s.x += x;
    s.y += y;
    s.xx += xx;
    s.yy += yy;
    s.xy += xy;
    s.d += d;
    s.dd += dd;
    s.a += a;
  }
  s.n += static_cast<L>(indices.size());
  s.above += above;
  s.min_x = min_x;
  s.max_x = max_x;
  s.min_y = min_y;
  s.max_y = max_y;
  s.max_a = max_a;
}

}  // namespace

const char* ValueName(TValueId id) { return kValueNames[static_cast<std::size_t>(id)]; }
const char* CriterionName(std::size_t index) { return kCriterionNames[index]; }

TFixedTerms FixedTermsOf(std::span<const double> expr, std::span<const double> calc,
                         std::optional<std::span<const double>> train) {
  TFixedTerms fixed;
  L sx = 0, sy = 0;
  for (std::size_t i = 0; i < expr.size(); ++i) {
    sx += expr[i];
    sy += calc[i];
  }
  if (!expr.empty()) {
    fixed.expr_centre = sx / static_cast<L>(expr.size());
    fixed.calc_centre = sy / static_cast<L>(expr.size());
  }
  fixed.expr_pivot = static_cast<double>(fixed.expr_centre);
  fixed.calc_pivot = static_cast<double>(fixed.calc_centre);
  SpreadAndScale(expr, calc, fixed);
  fixed.train = train.has_value();
  if (train && !train->empty()) {
    fixed.train_values = true;
    L st = 0;
    for (const double t : *train) st += t;
    const L nt = static_cast<L>(train->size());
    fixed.train_mean = st / nt;
    L ss = 0;
    double low = train->front(), high = train->front();
    for (const double t : *train) {
      ss += (t - fixed.train_mean) * (t - fixed.train_mean);
      low = std::min(low, t);
      high = std::max(high, t);
    }
    fixed.train_variance = ss / nt;
    fixed.train_low = low;
    fixed.train_constant = low == high;
    fixed.pivot_from_train_mean = PivotFromMean(*train, fixed.expr_pivot);
  }
  return fixed;
}

void AddPairs(std::span<const double> expr, std::span<const double> calc, const TFixedTerms& fixed,
              std::span<const std::uint32_t> indices, TReplicateSums& s) {
  if (fixed.scale == 0) {
    AddPairsAt<false>(expr, calc, fixed, indices, s);
  } else {
    AddPairsAt<true>(expr, calc, fixed, indices, s);
  }
}

void RemovePair(std::span<const double> expr, std::span<const double> calc, const TFixedTerms& fixed, std::size_t i,
                TReplicateSums& s) {
  L u = 0, v = 0, w = 0;
  if (fixed.offset) {
    // The terms exactly as AddPairs forms them.
    const TDeviations t = DeviationsOf<true>(expr[i], calc[i], fixed.expr_pivot, fixed.calc_pivot, fixed.scale);
    u = t.u;
    v = t.v;
    w = t.w;
  } else {
    u = expr[i] - fixed.expr_centre;
    v = calc[i] - fixed.calc_centre;
    w = static_cast<L>(calc[i]) - expr[i];
  }
  s.n -= 1;
  s.x -= u;
  s.y -= v;
  s.xx -= u * u;
  s.yy -= v * v;
  s.xy -= u * v;
  s.d -= w;
  s.dd -= w * w;
  s.a -= std::fabs(w);
  s.above -= w > 0;
}

namespace {

constexpr L kUnitRoundoff = 0x1p-64L;  // of the extended format
// A value is taken as right once its bound is below this (relative above 1).
constexpr L kTolerance = kReplicateAccuracy;

// A bound on the relative errors of the centred sums of squares: the block
// sums lose at most 70 units of 2^-53 of the sum of their terms' sizes, and
// the centring multiplies that by the ratio of the raw sum to the centred one.
struct TBound {
  L relative = 0;
};

TBound CentredBound(const TReplicateSums& s, L sxx, L syy, bool x_constant, bool y_constant) {
  const L gamma = 70 * 0x1p-53L + (s.n / 64 + 4) * kUnitRoundoff;
  // Products that fall below the normal doubles lose up to 2^-1074 each.
  const L tiny = s.n * 0x1p-1070L;
  L ratio = 1;
  if (!x_constant) ratio = std::max(ratio, (s.xx + tiny) / sxx);
  if (!y_constant) ratio = std::max(ratio, (s.yy + tiny) / syy);
  return {16 * gamma * ratio};
}

// The values of both lines through the origin of one set of responses.
struct TOrigin {
  L k = kNaNL, k_prime = kNaNL, r02 = kNaNL, r02_prime = kNaNL, difference = kNaNL;
  L ratio = kNaNL, ratio_prime = kNaNL, rm2 = kNaNL, rm2_prime = kNaNL;
};

struct TOriginInputs {
  L n, sxx, syy, sxy;
  bool x_constant, y_constant;
  L r2;  // NaN when a column does not vary
  L xx, yy;
};

bool Varies(const TOriginInputs& in) { return !in.x_constant && !in.y_constant; }

// The window's forms from the raw sums about 0: cheap and right while the
// offset is small against the spread.
TOrigin RawOrigin(const TOriginInputs& in, L p, L q, L m) {
  TOrigin o;
  if (q != 0) o.k = m / q;
  if (p != 0) o.k_prime = m / p;
  o.r02 = OriginDetermination(p, q, m, in.sxx, in.x_constant);
  o.r02_prime = OriginDetermination(q, p, m, in.syy, in.y_constant);
  o.difference = std::fabs(o.r02 - o.r02_prime);
  if (Varies(in)) {
    if (in.r2 != 0) {
      o.ratio = (in.r2 - o.r02) / in.r2;
      o.ratio_prime = (in.r2 - o.r02_prime) / in.r2;
    }
    o.rm2 = Rm2(in.r2, o.r02);
    o.rm2_prime = Rm2(in.r2, o.r02_prime);
  }
  return o;
}

// r² − r0² of one orientation, n·Sqq·α²/(Q·Spp) with α = mp − β·mq the
// intercept of p on q: Σp²Σq² − (Σpq)² = Q·Spp·(1 − r²) + n·Sqq·α², so
// no sum of the offset's square is ever subtracted. Adds its error bound.
L OriginGap(L n, L spp, L sqq, L spq, L mp, L mq, L q, L relative, L xx, L yy, L& error) {
  const L beta = spq / sqq;
  const L alpha = mp - beta * mq;
  const L g2 = n * sqq / (q * spp);
  const L gamma = 70 * 0x1p-53L;
  const L dalpha = 4 * kUnitRoundoff * (std::fabs(mp) + std::fabs(beta * mq)) + relative * std::fabs(beta * mq) +
                   gamma * (std::sqrt(xx / n) + std::fabs(beta) * std::sqrt(yy / n));
  const L gap = g2 * alpha * alpha;
  const L gap_error = 2 * g2 * std::fabs(alpha) * dalpha + g2 * dalpha * dalpha + 2 * relative * gap;
  const L root_error = std::sqrt(g2) * dalpha + (std::sqrt(gap) + 2) * relative;
  error = std::max({error, gap_error + 2 * relative, root_error});
  return gap;
}

// The same values from the sums about the pivots and the means mx, my of
// the responses: right under any offset.
TOrigin SafeOrigin(const TOriginInputs& in, L mx, L my, L relative, L& error) {
  TOrigin o;
  const L n = in.n;
  const L p = in.sxx + n * mx * mx, q = in.syy + n * my * my, m = in.sxy + n * mx * my;
  const L dmx = 70 * 0x1p-53L * std::sqrt(in.xx / n) + kUnitRoundoff * std::fabs(mx);
  const L dmy = 70 * 0x1p-53L * std::sqrt(in.yy / n) + kUnitRoundoff * std::fabs(my);
  const L dm = relative * std::sqrt(in.sxx * in.syy) +
               n * (std::fabs(my) * dmx + std::fabs(mx) * dmy + 4 * kUnitRoundoff * std::fabs(mx * my));
  if (q != 0) {
    o.k = m / q;
    error = std::max(error, dm / q + std::fabs(o.k) * (relative + 4 * kUnitRoundoff));
  }
  if (p != 0) {
    o.k_prime = m / p;
    error = std::max(error, dm / p + std::fabs(o.k_prime) * (relative + 4 * kUnitRoundoff));
  }
  L gap = kNaNL, gap_prime = kNaNL;
  // A column that does not vary leaves the other's line through the origin
  // explaining none of its spread: r0² = 0 exactly.
  if (q != 0 && !in.x_constant) {
    if (in.y_constant) {
      o.r02 = 0;
    } else {
      gap = OriginGap(n, in.sxx, in.syy, in.sxy, mx, my, q, relative, in.xx, in.yy, error);
      o.r02 = in.r2 - gap;
    }
  }
  if (p != 0 && !in.y_constant) {
    if (in.x_constant) {
      o.r02_prime = 0;
    } else {
      gap_prime = OriginGap(n, in.syy, in.sxx, in.sxy, my, mx, p, relative, in.yy, in.xx, error);
      o.r02_prime = in.r2 - gap_prime;
    }
  }
  o.difference = std::isnan(gap) || std::isnan(gap_prime) ? std::fabs(o.r02 - o.r02_prime) : std::fabs(gap - gap_prime);
  if (Varies(in)) {
    if (in.r2 != 0) {
      o.ratio = gap / in.r2;
      o.ratio_prime = gap_prime / in.r2;
    }
    o.rm2 = in.r2 * (1 - std::sqrt(gap));
    o.rm2_prime = in.r2 * (1 - std::sqrt(gap_prime));
  }
  return o;
}

// The raw forms of both sets of responses, and whether a bound shows them
// right: their rounding grows with (offset/spread)², the centres the sums
// were taken about differ from the pivots by a fraction of an ulp, and the
// square root of rm2 magnifies an error in a small r² − r0².
bool FastOrigin(const TReplicateSums& s, const TFixedTerms& f, const TOriginInputs& in, bool reference, L low,
                TOrigin& own, TOrigin& shifted, L& error) {
  const L n = s.n;
  const L cx = f.expr_centre, cy = f.calc_centre;
  const L p = s.xx + 2 * cx * s.x + n * cx * cx;
  const L q = s.yy + 2 * cy * s.y + n * cy * cy;
  const L m = s.xy + cy * s.x + cx * s.y + n * cx * cy;
  own = RawOrigin(in, p, q, m);
  L spread = std::max(p / in.sxx, q / in.syy);
  if (Varies(in) && reference) {
    const L ex = cx - low, ey = cy - low;
    const L ps = s.xx + 2 * ex * s.x + n * ex * ex;
    const L qs = s.yy + 2 * ey * s.y + n * ey * ey;
    const L ms = s.xy + ey * s.x + ex * s.y + n * ex * ey;
    shifted = RawOrigin(in, ps, qs, ms);
    spread = std::max({spread, ps / in.sxx, qs / in.syy});
  }
  if (!Varies(in)) return false;
  const L shift =
      std::fabs(cx - f.expr_pivot) * std::sqrt(n / in.sxx) + std::fabs(cy - f.calc_pivot) * std::sqrt(n / in.syy);
  error = 64 * kUnitRoundoff * spread + 4 * shift;
  if (!(error < 1e-13L)) return false;
  // √(t ± E) is within E/(2√t) of √t: the gaps must be large enough.
  const L least = std::pow(error / (2 * kTolerance / 10), 2);
  L root_error = 0;
  for (const L r02 : {own.r02, own.r02_prime, shifted.r02, shifted.r02_prime}) {
    if (std::isnan(r02)) continue;
    const L gap = std::fabs(in.r2 - r02);
    if (!(gap >= least)) return false;
    root_error = std::max(root_error, error / (2 * std::sqrt(gap)));
  }
  error = std::max(error, root_error);
  return true;
}

void PutOrigin(TReplicateRow& out, const TOrigin& own, const TOrigin& shifted, bool reference, bool varies) {
  Put(out, TValueId::K, own.k);
  Put(out, TValueId::KPrime, own.k_prime);
  Put(out, TValueId::R02, own.r02);
  Put(out, TValueId::R02Prime, own.r02_prime);
  Put(out, TValueId::R02Difference, own.difference);
  if (!varies) return;
  Put(out, TValueId::R2R02Ratio, own.ratio);
  Put(out, TValueId::R2R02PrimeRatio, own.ratio_prime);
  const L first = own.rm2, second = own.rm2_prime;
  Put(out, TValueId::Rm2ExprOnCalc, first);
  Put(out, TValueId::Rm2CalcOnExpr, second);
  Put(out, TValueId::Rm2Average, (first + second) / 2);
  Put(out, TValueId::Rm2Delta, std::fabs(first - second));
  Put(out, TValueId::Rm2, (first + second) / 2);
  if (!reference) return;
  const L a = shifted.rm2, b = shifted.rm2_prime;
  Put(out, TValueId::Rm2ScaledExprOnCalc, a);
  Put(out, TValueId::Rm2ScaledCalcOnExpr, b);
  Put(out, TValueId::Rm2ScaledAverage, (a + b) / 2);
  Put(out, TValueId::Rm2ScaledDelta, std::fabs(a - b));
}

double At(const TReplicateRow& row, TValueId id) { return row[static_cast<std::size_t>(id)]; }

// Whether every value is within the tolerance by its bound, and no
// criterion's value lies so near its threshold that the bound leaves the
// side open.
bool Sure(const TReplicateRow& out, const TBound& bound, L origin_error) {
  const L common = bound.relative;
  if (!(common <= kTolerance)) return false;
  const auto within = [](L error, double v) {
    return std::isnan(v) || error <= kTolerance * std::max<L>(1, std::fabs(v));
  };
  for (const TValueId id : {TValueId::K, TValueId::KPrime, TValueId::R02, TValueId::R02Prime, TValueId::R02Difference,
                            TValueId::Rm2ExprOnCalc, TValueId::Rm2CalcOnExpr, TValueId::Rm2ScaledExprOnCalc,
                            TValueId::Rm2ScaledCalcOnExpr}) {
    if (!within(origin_error, At(out, id))) return false;
  }
  const double r2 = At(out, TValueId::R2);
  if (!std::isnan(r2) && !(r2 > 4 * common)) return false;
  const auto ratio_error = [&](double ratio) {
    return (origin_error + std::fabs(ratio) * 4 * common / std::sqrt(static_cast<L>(r2))) / r2;
  };
  for (const TValueId id : {TValueId::R2R02Ratio, TValueId::R2R02PrimeRatio}) {
    if (!within(ratio_error(At(out, id)), At(out, id))) return false;
  }
  // The criteria's thresholds, each with the bound of its value.
  struct TNear {
    TValueId id;
    L error;
    double thresholds[2];
  };
  const TNear checks[] = {
      {TValueId::R2, common, {0.6, 0.6}},
      {TValueId::R2R02Ratio, ratio_error(At(out, TValueId::R2R02Ratio)), {0.1, 0.1}},
      {TValueId::R2R02PrimeRatio, ratio_error(At(out, TValueId::R2R02PrimeRatio)), {0.1, 0.1}},
      {TValueId::K, origin_error, {0.85, 1.15}},
      {TValueId::KPrime, origin_error, {0.85, 1.15}},
      {TValueId::R02Difference, origin_error, {0.3, 0.3}},
      {TValueId::Rm2ScaledAverage, origin_error, {0.5, 0.5}},
      {TValueId::Rm2ScaledDelta, origin_error, {0.2, 0.2}},
      {TValueId::Ccc, common, {0.85, 0.85}},
      {TValueId::Q2F1, common, {0.7, 0.7}},
      {TValueId::Q2F2, common, {0.7, 0.7}},
      {TValueId::Q2F3, common, {0.7, 0.7}},
  };
  for (const TNear& check : checks) {
    const double v = At(out, check.id);
    if (std::isnan(v)) continue;
    for (const double threshold : check.thresholds) {
      // The exact value rounds to a double on the threshold's side unless
      // it lies within half an ulp of it.
      if (std::fabs(v - threshold) <= 2 * check.error * std::max(1.0, std::fabs(v)) + 2 * 0x1p-52 * threshold) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool ValuesOfSums(const TReplicateSums& s, const TFixedTerms& f, TReplicateRow& out) {
  out.fill(kNaN);
  const L n = s.n;
  if (n == 0) return true;
  const bool x_constant = s.min_x == s.max_x, y_constant = s.min_y == s.max_y;
  // Centred sums of squares and products.
  const L sxx = std::max<L>(0, s.xx - s.x * s.x / n);
  const L syy = std::max<L>(0, s.yy - s.y * s.y / n);
  const L sxy = s.xy - s.x * s.y / n;
  const TBound bound = CentredBound(s, sxx, syy, x_constant, y_constant);
  // Back from the scaled deviations to the data's units.
  const L unit = std::ldexp(1.0L, -f.scale);

  Put(out, TValueId::Rmse, std::sqrt(s.dd / n) * unit);
  Put(out, TValueId::Mae, s.a / n * unit);
  Put(out, TValueId::MaxAbsError, s.max_a * unit);
  if (!x_constant) Put(out, TValueId::Q2F2, 1 - s.dd / sxx);
  if (f.train_values) {
    if (f.offset) {
      // Σ(expr − training mean)² = Sxx + n·(replicate mean − training mean)².
      const L gap = std::ldexp(f.pivot_from_train_mean, f.scale) + s.x / n;
      const L about = sxx + n * gap * gap;
      if (about > 0) Put(out, TValueId::Q2F1, 1 - s.dd / about);
      if (!f.train_constant) Put(out, TValueId::Q2F3, 1 - s.dd / n / std::ldexp(f.train_variance, 2 * f.scale));
    } else {
      const L e = f.expr_centre - f.train_mean;
      const L about = s.xx + 2 * e * s.x + n * e * e;
      if (about > 0) Put(out, TValueId::Q2F1, 1 - s.dd / about);
      if (!f.train_constant) Put(out, TValueId::Q2F3, 1 - s.dd / n / f.train_variance);
    }
  }

  // CCC = 2·Sxy/(Sxx + Syy + n·(mean difference)²).
  const L ccc_denominator = sxx + syy + s.d * s.d / n;
  if (ccc_denominator > 0) Put(out, TValueId::Ccc, 2 * sxy / ccc_denominator);

  L r = std::numeric_limits<L>::quiet_NaN(), r2 = r;
  if (!x_constant && !y_constant) {
    r = sxy / std::sqrt(sxx * syy);
    r2 = r * r;
    Put(out, TValueId::R, r);
    Put(out, TValueId::R2, r2);
  }
  const TOriginInputs inputs{n, sxx, syy, sxy, x_constant, y_constant, r2, s.xx, s.yy};
  // The lines through the origin on the responses and on the responses
  // shifted by the reference's low end (the training set's, else the
  // observed values'; the scaling itself cancels).
  const bool reference = f.train ? f.train_values && !f.train_constant : true;
  const L low = f.train ? f.train_low : static_cast<L>(s.min_x);
  TOrigin own, shifted;
  L origin_error = 0;
  const bool fast = !f.offset && FastOrigin(s, f, inputs, reference, low, own, shifted, origin_error);
  if (!fast) {
    origin_error = 0;
    // The means about 0 and about `low`: each pivot is moved first (a
    // difference of two doubles, exact in the extended format when they are
    // near), then the replicate's own mean deviation added.
    const auto mean = [&](double pivot, L origin, L sum) { return std::ldexp(pivot - origin, f.scale) + sum / n; };
    own = SafeOrigin(inputs, mean(f.expr_pivot, 0, s.x), mean(f.calc_pivot, 0, s.y), bound.relative, origin_error);
    if (reference) {
      shifted =
          SafeOrigin(inputs, mean(f.expr_pivot, low, s.x), mean(f.calc_pivot, low, s.y), bound.relative, origin_error);
    }
  }
  PutOrigin(out, own, shifted, reference, !x_constant && !y_constant);

  // IIC: r times the smaller mean residual size over the larger (calc above
  // expr, and the others); an empty side has a mean of 0, both counts moved.
  if (!x_constant && !y_constant) {
    L plus = (s.a + s.d) / 2, minus = (s.a - s.d) / 2;
    L count_plus = static_cast<L>(s.above), count_minus = n - count_plus;
    if (count_plus == 0 || count_minus == 0) {
      count_plus += 1;
      count_minus += 1;
    }
    const L mean_plus = std::max<L>(0, plus) / count_plus * unit;
    const L mean_minus = std::max<L>(0, minus) / count_minus * unit;
    L balance = 1;
    if (!(mean_plus < kIicEpsilon && mean_minus < kIicEpsilon)) {
      balance = mean_plus > mean_minus ? mean_minus / mean_plus : mean_plus / mean_minus;
    }
    Put(out, TValueId::Iic, r * balance);
  }
  return Sure(out, bound, origin_error);
}

void ExactRow(std::span<const double> expr, std::span<const double> calc, std::optional<std::span<const double>> train,
              std::span<const std::uint32_t> indices, TReplicateRow& values) {
  std::vector<double> drawn_expr, drawn_calc;
  drawn_expr.reserve(indices.size());
  drawn_calc.reserve(indices.size());
  for (const std::uint32_t i : indices) {
    drawn_expr.push_back(expr[i]);
    drawn_calc.push_back(calc[i]);
  }
  const TPointValues exact = ExactPointValues(drawn_expr, drawn_calc, train);
  for (std::size_t v = 0; v < kValueCount; ++v) values[v] = exact[v].value_or(kNaN);
}

std::array<std::int8_t, kCriterionCount> CriteriaOfValues(const TReplicateRow& v, bool train) {
  const auto value = [&](TValueId id) {
    const double x = v[static_cast<std::size_t>(id)];
    return std::isnan(x) ? TReportValue{std::nullopt, TUndefined::OutOfRange} : TReportValue{x, TUndefined::None};
  };
  TReport report;
  report.r2 = value(TValueId::R2);
  report.k = value(TValueId::K);
  report.k_prime = value(TValueId::KPrime);
  report.r2_r0_2_ratio = value(TValueId::R2R02Ratio);
  report.r2_r0_2_prime_ratio = value(TValueId::R2R02PrimeRatio);
  report.r0_2_difference = value(TValueId::R02Difference);
  report.rm2_scaled_average = value(TValueId::Rm2ScaledAverage);
  report.rm2_scaled_delta = value(TValueId::Rm2ScaledDelta);
  report.ccc = value(TValueId::Ccc);
  report.q2_f2 = value(TValueId::Q2F2);
  if (train) {
    report.q2_f1 = value(TValueId::Q2F1);
    report.q2_f3 = value(TValueId::Q2F3);
  } else {
    report.q2_f1 = report.q2_f3 = {std::nullopt, TUndefined::NoTraining};
  }
  const TCriteria c = CriteriaOf(report);
  const auto code = [](const std::optional<bool>& b) -> std::int8_t { return b ? (*b ? 1 : 0) : -1; };
  return {code(c.golbraikh_tropsha), code(c.r0_2_difference), code(c.rm2), code(c.ccc), code(c.q2)};
}

TPointValues ExactPointValues(std::span<const double> expr, std::span<const double> calc,
                              std::optional<std::span<const double>> train) {
  const TExactValues e = ExactStatistics(expr, calc);
  const TReport r = ExternalValidationReport(expr, calc, train);
  return {e.r,
          e.r2,
          e.ccc,
          e.iic,
          e.rm2,
          r.rmse.value,
          r.mae.value,
          r.max_abs_error.value,
          r.q2_f1.value,
          r.q2_f2.value,
          r.q2_f3.value,
          r.k.value,
          r.k_prime.value,
          r.r0_2.value,
          r.r0_2_prime.value,
          r.r2_r0_2_ratio.value,
          r.r2_r0_2_prime_ratio.value,
          r.r0_2_difference.value,
          r.rm2_expr_on_calc.value,
          r.rm2_calc_on_expr.value,
          r.rm2_average.value,
          r.rm2_delta.value,
          r.rm2_scaled_expr_on_calc.value,
          r.rm2_scaled_calc_on_expr.value,
          r.rm2_scaled_average.value,
          r.rm2_scaled_delta.value};
}

}  // namespace velmora
