#include "analysis/Statistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "numeric/Checked.h"
#include "numeric/Failure.h"
#include "numeric/SideBySide.h"
#include "stats/Correlation.h"
#include "stats/ExactCheck.h"
#include "stats/Iic.h"
#include "stats/RmSquared.h"
#include "text/ResultTexts.h"

namespace velmora {

namespace {

// A stored sum: the extended sum rounded to a double. Unchecked here: a sum
// that leaves the double range stays infinite (or becomes NaN) for good, so
// one test after the pass finds it.
inline double Add(double sum, Ext x) { return static_cast<double>(static_cast<Ext>(sum) + x); }

// The sums that need no mean, one pass: R2's raw sums (which are also CCC's
// and rm2's sums for the means and the slopes: a product of two doubles is
// the same in either order), the extended sums of the centred r, and IIC's
// residual sums.
struct TFirstPass {
  double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  Ext xa = 0, xb = 0;
  bool expr_varies = false, calc_varies = false;
  double sum_plus = 0, sum_minus = 0;
  std::int32_t count_plus = 0, count_minus = 0;
  bool finite = true;
};

// Each pass is two halves of independent chains: every chain is the same
// sequence of operations whichever thread runs it, so its bits are too.
// The raw sums.
void FirstPassRaw(std::span<const double> expr, std::span<const double> calc, TFirstPass& out) {
  double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  for (std::size_t i = 0; i < expr.size(); ++i) {
    const Ext a = expr[i], b = calc[i];
    sa = Add(sa, a);
    sb = Add(sb, b);
    saa = Add(saa, a * a);
    sbb = Add(sbb, b * b);
    sab = Add(sab, a * b);
  }
  out.sa = sa, out.sb = sb, out.saa = saa, out.sbb = sbb, out.sab = sab;
}

// The centred r's extended sums, the constant-column tests and IIC's
// residual sums.
void FirstPassRest(std::span<const double> expr, std::span<const double> calc, TFirstPass& out) {
  Ext xa = 0, xb = 0;
  bool expr_varies = false, calc_varies = false;
  double sum_plus = 0, sum_minus = 0;
  std::int32_t count_plus = 0, count_minus = 0;
  for (std::size_t i = 0; i < expr.size(); ++i) {
    xa += expr[i];
    xb += calc[i];
    expr_varies = expr_varies || expr[i] != expr[0];
    calc_varies = calc_varies || calc[i] != calc[0];
    const double d = static_cast<double>(static_cast<Ext>(calc[i]) - expr[i]);
    if (d > 0) {
      sum_plus = Add(sum_plus, d);
      ++count_plus;
    } else {
      sum_minus = Add(sum_minus, -static_cast<Ext>(d));
      ++count_minus;
    }
  }
  out.xa = xa, out.xb = xb, out.expr_varies = expr_varies, out.calc_varies = calc_varies;
  out.sum_plus = sum_plus, out.sum_minus = sum_minus, out.count_plus = count_plus, out.count_minus = count_minus;
}

TFirstPass FirstPass(std::span<const double> expr, std::span<const double> calc) {
  TFirstPass s;
  SideBySide(
      expr.size(), [&] { FirstPassRaw(expr, calc, s); }, [&] { FirstPassRest(expr, calc, s); });
  // An infinite residual makes its side's sum infinite too.
  s.finite = std::isfinite(s.sa) && std::isfinite(s.sb) && std::isfinite(s.saa) && std::isfinite(s.sbb) &&
             std::isfinite(s.sab) && std::isfinite(s.sum_plus) && std::isfinite(s.sum_minus);
  return s;
}

// The sums about the means, one pass: the centred r's extended deviation
// sums, CCC's Sxx, Syy, Sxy (Sxx and Syy are also rm2's SF in its two
// calls), rm2's S1, S2, S3 (the same in both calls, S2 and S3 swapped) and
// the residual sums SE about each line through the origin.
struct TSecondPass {
  Ext cda = 0, cdb = 0, csxx = 0, csyy = 0, csxy = 0;
  double sxx = 0, syy = 0, sxy = 0;
  double s1 = 0, s2 = 0, s3 = 0;
  double se_expr_on_calc = 0, se_calc_on_expr = 0;
  bool finite = true;
};

struct TCentres {
  Ext centred_mean_a, centred_mean_b;  // the centred r's extended means
  double mean_a, mean_b;               // the stored means of CCC and rm2
  double slope_expr_on_calc, slope_calc_on_expr;
};

// The centred r's deviation sums and CCC's.
void SecondPassCentred(std::span<const double> expr, std::span<const double> calc, const TCentres& c,
                       TSecondPass& out) {
  Ext cda = 0, cdb = 0, csxx = 0, csyy = 0, csxy = 0;
  double sxx = 0, syy = 0, sxy = 0;
  for (std::size_t i = 0; i < expr.size(); ++i) {
    const Ext ca = expr[i] - c.centred_mean_a, cb = calc[i] - c.centred_mean_b;
    cda += ca;
    cdb += cb;
    csxx += ca * ca;
    csyy += cb * cb;
    csxy += ca * cb;
    const Ext da = static_cast<Ext>(expr[i]) - c.mean_a;
    const Ext db = static_cast<Ext>(calc[i]) - c.mean_b;
    sxx = Add(sxx, da * da);
    syy = Add(syy, db * db);
    sxy = Add(sxy, da * db);
  }
  out.cda = cda, out.cdb = cdb, out.csxx = csxx, out.csyy = csyy, out.csxy = csxy;
  out.sxx = sxx, out.syy = syy, out.sxy = sxy;
}

// rm2's sums: S1, S2, S3 and SE about each line through the origin.
void SecondPassRm2(std::span<const double> expr, std::span<const double> calc, const TCentres& c, TSecondPass& out) {
  double s1 = 0, s2 = 0, s3 = 0, se_expr_on_calc = 0, se_calc_on_expr = 0;
  for (std::size_t i = 0; i < expr.size(); ++i) {
    // An infinite deviation or prediction makes S2, S3 or SE infinite.
    const double dp = static_cast<double>(static_cast<Ext>(expr[i]) - c.mean_a);
    const double dq = static_cast<double>(static_cast<Ext>(calc[i]) - c.mean_b);
    s1 = Add(s1, static_cast<Ext>(dq) * dp);
    s2 = Add(s2, static_cast<Ext>(dq) * dq);
    s3 = Add(s3, static_cast<Ext>(dp) * dp);
    const double predicted_expr = static_cast<double>(static_cast<Ext>(c.slope_expr_on_calc) * calc[i]);
    const Ext e_expr = static_cast<Ext>(expr[i]) - predicted_expr;
    se_expr_on_calc = Add(se_expr_on_calc, e_expr * e_expr);
    const double predicted_calc = static_cast<double>(static_cast<Ext>(c.slope_calc_on_expr) * expr[i]);
    const Ext e_calc = static_cast<Ext>(calc[i]) - predicted_calc;
    se_calc_on_expr = Add(se_calc_on_expr, e_calc * e_calc);
  }
  out.s1 = s1, out.s2 = s2, out.s3 = s3, out.se_expr_on_calc = se_expr_on_calc, out.se_calc_on_expr = se_calc_on_expr;
}

TSecondPass SecondPass(std::span<const double> expr, std::span<const double> calc, const TCentres& c) {
  TSecondPass s;
  SideBySide(
      expr.size(), [&] { SecondPassCentred(expr, calc, c, s); }, [&] { SecondPassRm2(expr, calc, c, s); });
  s.finite = std::isfinite(s.sxx) && std::isfinite(s.syy) && std::isfinite(s.sxy) && std::isfinite(s.s1) &&
             std::isfinite(s.s2) && std::isfinite(s.s3) && std::isfinite(s.se_expr_on_calc) &&
             std::isfinite(s.se_calc_on_expr);
  return s;
}

// numerator / denominator rounded to a double, when that cannot fail
// (neither operand NaN, a non-zero finite denominator, a finite double).
std::optional<double> StoredQuotient(Ext numerator, Ext denominator) {
  if (std::isnan(numerator) || std::isnan(denominator) || denominator == 0 || std::isinf(denominator)) {
    return std::nullopt;
  }
  const double quotient = static_cast<double>(numerator / denominator);
  if (!std::isfinite(quotient)) return std::nullopt;
  return quotient;
}

// Runs `stages`, which moves `stage` on as each stage begins; the first
// failure is kept with the stage it happened in, and the values of the
// stages before it stay.
template <typename TStages>
TStatisticsOutcome RunStages(TStages stages) {
  TStatisticsOutcome out;
  TStage stage = TStage::ShowR2;
  try {
    stages(out.values, stage);
  } catch (const EFailure& failure) {
    out.failure = TStageFailure{stage, failure.what()};
  }
  return out;
}

// The exact values the CCC and rm2 stages compare with: the caller's, or
// computed at the first need and then kept.
class TExactOnDemand {
 public:
  TExactOnDemand(std::span<const double> expr, std::span<const double> calc, const TExactValues* known)
      : expr_(expr), calc_(calc), known_(known) {}
  TExactOnDemand(const TExactOnDemand&) = delete;
  TExactOnDemand& operator=(const TExactOnDemand&) = delete;
  const TExactValues& Get() {
    if (!known_) known_ = &computed_.emplace(ExactStatistics(expr_, calc_));
    return *known_;
  }

 private:
  std::span<const double> expr_, calc_;
  const TExactValues* known_;
  std::optional<TExactValues> computed_;
};

// Enclosures of the exact CCC and rm2 values from the centred r's extended
// sums, so that the check against the exact values (stats/ExactCheck.h) can
// be decided without computing them where the stages' values surely pass it.
// Each bound below is a rounding-error bound taken generously: the exact
// value lies inside, however the extended operations round.
constexpr Ext kUnit = 0x1p-64L;  // the extended type's unit roundoff

struct TBounds {
  Ext lo, hi;  // lo ≤ exact value ≤ hi
};

// [lo, hi] widened by k roundings of its endpoints.
TBounds Widened(Ext lo, Ext hi, Ext k) {
  const Ext slack = k * kUnit * (std::fabs(lo) + std::fabs(hi));
  return {lo - slack, hi + slack};
}

// An estimate of an exact quantity and a bound on its distance from it.
struct TEstimate {
  Ext value, error;
};

// The exact means and sums about them, with bounds, from the sums of the
// deviations u = a − ca and v = b − cb about the extended centres: Σu, Σv,
// Σu², Σv², Σuv, each accumulated in extended precision from the rounded
// deviations (one rounding per deviation and per product, n − 1 per sum).
struct TCentredEstimates {
  TEstimate mean_a, mean_b, saa, sbb, sab;
};

std::optional<TCentredEstimates> CentredEstimates(Ext n, Ext ca, Ext cb, const TSecondPass& s) {
  const Ext g = (n + 4) * kUnit * 1.01L;  // relative to the sums of the terms' magnitudes
  if (!(g < 1e-6L) || !(s.csxx > 0) || !(s.csyy > 0)) return std::nullopt;
  // Σu² and Σv² at most (their terms are positive), Σ|u| ≤ sqrt(n·Σu²), Σ|uv| ≤ sqrt(Σu²·Σv²).
  const Ext a2 = s.csxx * (1 + 2 * g), b2 = s.csyy * (1 + 2 * g);
  const Ext e1a = g * std::sqrt(n * a2) * 1.01L, e1b = g * std::sqrt(n * b2) * 1.01L;
  // The sums about the exact means: Σu² − (Σu)²/n and so on, exactly.
  const Ext k = 4 * g + 16 * kUnit;
  TCentredEstimates out;
  out.saa = {s.csxx - s.cda * s.cda / n, k * a2};
  out.sbb = {s.csyy - s.cdb * s.cdb / n, k * b2};
  out.sab = {s.csxy - s.cda * s.cdb / n, k * std::sqrt(a2 * b2) * 1.01L};
  // The exact means: ca + Σu/n and cb + Σv/n.
  const Ext da = s.cda / n, db = s.cdb / n;
  const Ext mean_a = ca + da, mean_b = cb + db;
  out.mean_a = {mean_a, (e1a / n + 2 * kUnit * (std::fabs(da) + std::fabs(mean_a))) * 1.01L};
  out.mean_b = {mean_b, (e1b / n + 2 * kUnit * (std::fabs(db) + std::fabs(mean_b))) * 1.01L};
  return out;
}

// CCC = 2·Sab / (Saa + Sbb + n·(ma − mb)²).
std::optional<TBounds> EncloseCCC(Ext n, const TCentredEstimates& c) {
  const Ext t = c.mean_a.value - c.mean_b.value;
  const Ext et = c.mean_a.error + c.mean_b.error + 2 * kUnit * std::fabs(t);
  const Ext shift = n * t * t;
  const Ext eshift = n * (2 * std::fabs(t) * et + et * et) + 4 * kUnit * shift;
  const Ext d = c.saa.value + c.sbb.value + shift;
  const Ext ed =
      c.saa.error + c.sbb.error + eshift + 4 * kUnit * (std::fabs(c.saa.value) + std::fabs(c.sbb.value) + shift);
  if (!(d - ed > 0)) return std::nullopt;
  const Ext d_lo = d - ed, d_hi = d + ed;
  const Ext n_lo = 2 * (c.sab.value - c.sab.error), n_hi = 2 * (c.sab.value + c.sab.error);
  return Widened(n_lo >= 0 ? n_lo / d_hi : n_lo / d_lo, n_hi >= 0 ? n_hi / d_lo : n_hi / d_hi, 8);
}

// rm2 of p on q = r²·(1 − sqrt(r² − r0²)), where r² − r0² is exactly
// n·(Sqq·mp − Spq·mq)² / (Spp·Sqq·Q) with Q = Σq² = Sqq + n·mq² (never
// negative), so its root is a ratio without a root of a difference.
std::optional<TBounds> EncloseRmSquared(Ext n, const TEstimate& mp, const TEstimate& mq, const TEstimate& spp,
                                        const TEstimate& sqq, const TEstimate& spq) {
  if (!(spp.value - spp.error > 0) || !(sqq.value - sqq.error > 0)) return std::nullopt;
  const Ext t = sqq.value * mp.value - spq.value * mq.value;
  const Ext et = std::fabs(mp.value) * sqq.error + (sqq.value + sqq.error) * mp.error +
                 std::fabs(mq.value) * spq.error + (std::fabs(spq.value) + spq.error) * mq.error +
                 4 * kUnit * (std::fabs(sqq.value * mp.value) + std::fabs(spq.value * mq.value));
  const Ext q = sqq.value + n * mq.value * mq.value;
  const Ext eq = sqq.error + n * (2 * std::fabs(mq.value) * mq.error + mq.error * mq.error) + 4 * kUnit * q;
  if (!(q - eq > 0)) return std::nullopt;
  const Ext w_lo = (spp.value - spp.error) * (sqq.value - sqq.error) * (q - eq) * (1 - 16 * kUnit);
  const Ext w_hi = (spp.value + spp.error) * (sqq.value + sqq.error) * (q + eq) * (1 + 16 * kUnit);
  const Ext root_n = std::sqrt(n);
  const Ext s_hi = root_n * (std::fabs(t) + et) / std::sqrt(w_lo) * (1 + 16 * kUnit);
  const Ext s_lo = root_n * std::max<Ext>(0, std::fabs(t) - et) / std::sqrt(w_hi) * (1 - 16 * kUnit);
  // r² = Spq² / (Spp·Sqq), at most 1.
  const Ext low = std::max<Ext>(0, std::fabs(spq.value) - spq.error), high = std::fabs(spq.value) + spq.error;
  const Ext r2_lo = low * low / ((spp.value + spp.error) * (sqq.value + sqq.error)) * (1 - 16 * kUnit);
  const Ext r2_hi =
      std::min<Ext>(1, high * high / ((spp.value - spp.error) * (sqq.value - sqq.error)) * (1 + 16 * kUnit));
  // r² ≥ 0: rm2 is lowest at the largest root and highest at the smallest.
  const Ext f_lo = 1 - s_hi, f_hi = 1 - s_lo;
  return Widened(std::min(r2_lo * f_lo, r2_hi * f_lo), std::max(r2_lo * f_hi, r2_hi * f_hi), 8);
}

// Whether the check keeps `value` whatever the exact value in `bounds` is:
// the exact values' doubles (within an ulp of them) all lie well inside the
// tolerance of `value`.
bool SurelyKept(double value, const std::optional<TBounds>& bounds) {
  if (!bounds) return false;
  const Ext v = value;
  const Ext distance = std::max(std::fabs(v - bounds->lo), std::fabs(v - bounds->hi));
  const Ext largest = std::max(std::fabs(bounds->lo), std::fabs(bounds->hi));
  const Ext smallest =
      bounds->lo > 0 || bounds->hi < 0 ? std::min(std::fabs(bounds->lo), std::fabs(bounds->hi)) : Ext{0};
  return distance + 0x1p-51L * largest + 0x1p-1000L <=
         0.5L * kExactTolerance * std::max<Ext>(1, smallest * (1 - 0x1p-51L));
}

// The value the check keeps: `value` where its enclosure shows it passes,
// else the check itself against `field` of the exact values.
double Kept(double value, const std::optional<TBounds>& bounds, TExactOnDemand& exact,
            std::optional<double> TExactValues::*field) {
  return SurelyKept(value, bounds) ? value : CheckedAgainstExact(value, exact.Get().*field);
}

// The rm2 stage's stored values: both orientations and their mean.
void StoreRmSquared(TStatValues& values, double expr_on_calc, double calc_on_expr) {
  const double mean = Store(MeanOfBoth(expr_on_calc, calc_on_expr));
  values.rm2_expr_on_calc = expr_on_calc;
  values.rm2_calc_on_expr = calc_on_expr;
  values.rm2 = mean;
}

// The literal computations one by one, each with its own passes, in the
// stages' order; the first failure stops them.
TStatisticsOutcome InTurn(std::span<const double> expr, std::span<const double> calc, TExactOnDemand& exact) {
  return RunStages([&](TStatValues& values, TStage& stage) {
    const TR2Result r2 = R2(expr, calc);
    const double stored_r2 = Store(r2.r2);
    values.r = r2.r;
    values.r2 = stored_r2;
    stage = TStage::ShowCCC;
    values.ccc = CheckedAgainstExact(CCC(expr, calc), exact.Get().ccc);
    stage = TStage::ShowIIC;
    values.iic = IIC(expr, calc, r2.r);
    stage = TStage::ShowRmSquared;
    const double expr_on_calc = CheckedAgainstExact(RmSquared(expr, calc), exact.Get().rm2_expr_on_calc);
    const double calc_on_expr = CheckedAgainstExact(RmSquared(calc, expr), exact.Get().rm2_calc_on_expr);
    StoreRmSquared(values, expr_on_calc, calc_on_expr);
  });
}

// The fused passes; nothing when a sum or a mean could fail, for which the
// literal computations run instead.
std::optional<TStatisticsOutcome> Fused(std::span<const double> expr, std::span<const double> calc,
                                        TExactOnDemand& exact) {
  const std::size_t count = expr.size();
  // Nothing to correlate fails in R2; the literal stages say how.
  if (count == 0) return std::nullopt;
  const Ext n = static_cast<Ext>(count);
  const TFirstPass first = FirstPass(expr, calc);
  if (!first.finite) return std::nullopt;
  // The means and slopes of CCC and rm2, where they cannot fail.
  const std::optional<double> mean_a = StoredQuotient(first.sa, n);
  const std::optional<double> mean_b = StoredQuotient(first.sb, n);
  const std::optional<double> slope_expr_on_calc = StoredQuotient(first.sab, first.sbb);
  const std::optional<double> slope_calc_on_expr = StoredQuotient(first.sab, first.saa);
  if (!mean_a || !mean_b || !slope_expr_on_calc || !slope_calc_on_expr) return std::nullopt;
  const TCentres centres{first.xa / n, first.xb / n, *mean_a, *mean_b, *slope_expr_on_calc, *slope_calc_on_expr};
  const TSecondPass second = SecondPass(expr, calc, centres);
  if (!second.finite) return std::nullopt;
  // R2 fails only through its raw form when there is no centred r.
  const TRawSums raw = RawSumsOf(n, first.sa, first.sb, first.saa, first.sbb, first.sab);
  const std::optional<double> centred =
      first.expr_varies && first.calc_varies
          ? CentredROf(n, second.cda, second.cdb, second.csxx, second.csyy, second.csxy)
          : std::nullopt;
  if (!centred && !RawRDefined(raw)) return std::nullopt;

  // Enclosures of the exact CCC and rm2, where the extended sums give them.
  std::optional<TBounds> ccc_bounds, expr_on_calc_bounds, calc_on_expr_bounds;
  if (const std::optional<TCentredEstimates> c =
          CentredEstimates(n, centres.centred_mean_a, centres.centred_mean_b, second)) {
    ccc_bounds = EncloseCCC(n, *c);
    expr_on_calc_bounds = EncloseRmSquared(n, c->mean_a, c->mean_b, c->saa, c->sbb, c->sab);
    calc_on_expr_bounds = EncloseRmSquared(n, c->mean_b, c->mean_a, c->sbb, c->saa, c->sab);
  }

  // Every sum is in range: the rest are the stages' own final steps, checked
  // as there and in their order.
  return RunStages([&](TStatValues& values, TStage& stage) {
    const double r = ChosenR(raw, centred);
    const double r2 = Store(static_cast<Ext>(r) * r);
    values.r = r;
    values.r2 = r2;
    stage = TStage::ShowCCC;
    values.ccc =
        Kept(CCCOf(n, *mean_a, *mean_b, second.sxx, second.syy, second.sxy), ccc_bounds, exact, &TExactValues::ccc);
    stage = TStage::ShowIIC;
    values.iic = IicOf(first.sum_plus, first.count_plus, first.sum_minus, first.count_minus, r);
    stage = TStage::ShowRmSquared;
    // One step after the other, as the stage takes them.
    const double r2_expr_on_calc = SquaredCorrelationOf(second.s1, second.s2, second.s3);
    const double r02_expr_on_calc = OriginDeterminationOf(second.se_expr_on_calc, second.sxx);
    const double expr_on_calc = Kept(RmSquaredOf(r2_expr_on_calc, r02_expr_on_calc), expr_on_calc_bounds, exact,
                                     &TExactValues::rm2_expr_on_calc);
    const double r2_calc_on_expr = SquaredCorrelationOf(second.s1, second.s3, second.s2);
    const double r02_calc_on_expr = OriginDeterminationOf(second.se_calc_on_expr, second.syy);
    const double calc_on_expr = Kept(RmSquaredOf(r2_calc_on_expr, r02_calc_on_expr), calc_on_expr_bounds, exact,
                                     &TExactValues::rm2_calc_on_expr);
    StoreRmSquared(values, expr_on_calc, calc_on_expr);
  });
}

}  // namespace

TStatisticsOutcome AnalyseStatistics(std::span<const double> expr, std::span<const double> calc,
                                     const TExactValues* exact) {
  TExactOnDemand on_demand(expr, calc, exact);
  if (std::optional<TStatisticsOutcome> fused = Fused(expr, calc, on_demand)) return *std::move(fused);
  return InTurn(expr, calc, on_demand);
}

}  // namespace velmora
