#include "stats/Statistics.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <system_error>
#include <thread>

#include "data/ExprCalcData.h"
#include "numeric/Checked.h"
#include "results/RunResults.h"
#include "stats/Correlation.h"
#include "stats/Iic.h"
#include "stats/RmSquared.h"
#include "text/NumberText.h"
#include "window/WindowOps.h"

namespace velmora {

namespace {

constexpr const char* kR2Label = "R2              = ";
constexpr const char* kCCCLabel = "CCC            = ";
constexpr const char* kIicLabel = "IIC              = ";
constexpr const char* kRmSquaredLabel = "<Rm^2>     = ";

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

// Runs `first` and `second` side by side on a large data set, where a
// second thread pays for itself; in turn otherwise, or when no thread can be
// had (the results are the same either way).
template <typename TFirst, typename TSecond>
void SideBySide(std::size_t count, TFirst first, TSecond second) {
  constexpr std::size_t kThreadedFrom = 1 << 16;
  std::optional<std::thread> worker;
  if (count >= kThreadedFrom) {
    try {
      worker.emplace(first);
    } catch (const std::system_error&) {
      worker.reset();
    }
  }
  if (!worker) first();
  second();
  if (worker) worker->join();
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

// The centred r of R2 from its sums, as CentredR forms it; empty when there
// is nothing to correlate.
std::optional<double> CentredRFrom(const TFirstPass& first, TSecondPass second, Ext n) {
  if (!first.expr_varies || !first.calc_varies) return std::nullopt;
  second.csxx -= second.cda * second.cda / n;
  second.csyy -= second.cdb * second.cdb / n;
  second.csxy -= second.cda * second.cdb / n;
  const Ext product = second.csxx * second.csyy;
  if (!(product > 0)) return std::nullopt;
  return Store(Div(second.csxy, Sqrt(product)));
}

// rm2 of one orientation from its sums, with the checked steps of RmSquared
// in its order.
double RmSquaredFrom(double s1, double s2, double s3, double se, double sf) {
  const Ext r = Div(s1, Sqrt(static_cast<Ext>(s2) * s3));
  const double r2 = Store(r * r);
  const double r02 = Store(1 - Div(se, sf));
  return Store(r2 * (1 - Sqrt(std::fabs(static_cast<Ext>(r2) - r02))));
}

// The stages one by one, each with its own passes.
void ShowStagesInTurn() {
  ShowR2();
  ShowCCC();
  ShowIIC();
  ShowRmSquared();
}

}  // namespace

void ShowStatistics() {
  const std::span<const double> expr = ExprColumn();
  const std::span<const double> calc = CalcColumn();
  const std::size_t count = expr.size();
  // Nothing to correlate fails in R2; the stages show how.
  if (count == 0) return ShowStagesInTurn();
  const Ext n = static_cast<Ext>(count);
  const TFirstPass first = FirstPass(expr, calc);
  if (!first.finite) return ShowStagesInTurn();
  // The means and slopes of CCC and rm2, where they cannot fail.
  const std::optional<double> mean_a = StoredQuotient(first.sa, n);
  const std::optional<double> mean_b = StoredQuotient(first.sb, n);
  const std::optional<double> slope_expr_on_calc = StoredQuotient(first.sab, first.sbb);
  const std::optional<double> slope_calc_on_expr = StoredQuotient(first.sab, first.saa);
  if (!mean_a || !mean_b || !slope_expr_on_calc || !slope_calc_on_expr) return ShowStagesInTurn();
  const TCentres centres{first.xa / n, first.xb / n, *mean_a, *mean_b, *slope_expr_on_calc, *slope_calc_on_expr};
  const TSecondPass second = SecondPass(expr, calc, centres);
  if (!second.finite) return ShowStagesInTurn();
  // R2 fails only through its raw form when there is no centred r.
  const TRawSums raw{n * first.sab - static_cast<Ext>(first.sa) * first.sb,
                     n * first.saa - static_cast<Ext>(first.sa) * first.sa,
                     n * first.sbb - static_cast<Ext>(first.sb) * first.sb};
  const std::optional<double> centred = CentredRFrom(first, second, n);
  if (!centred && !RawRDefined(raw)) return ShowStagesInTurn();

  // Every sum is in range: the rest are the stages' own final steps, checked
  // as there and in their order, each stage's text before the next stage.
  const double r = ChosenR(raw, centred);
  const Ext r2 = static_cast<Ext>(r) * r;
  PearsonR = r;
  RunResults.r = r;
  RunResults.r2 = Store(r2);
  Window().SetResultText(TResultField::Edit8, kR2Label + FormatResult(r2, 4));

  const Ext shift = static_cast<Ext>(*mean_a) - *mean_b;
  const double ccc =
      Store(Div(2 * static_cast<Ext>(second.sxy), n * (shift * shift) + (static_cast<Ext>(second.sxx) + second.syy)));
  RunResults.ccc = ccc;
  Window().SetResultText(TResultField::Edit10, kCCCLabel + FormatResult(ccc, 4));

  std::int32_t count_plus = first.count_plus, count_minus = first.count_minus;
  if (count_plus == 0 || count_minus == 0) {
    ++count_plus;
    ++count_minus;
  }
  const double mean_plus = Store(Div(first.sum_plus, count_plus));
  const double mean_minus = Store(Div(first.sum_minus, count_minus));
  double balance = 1.0;
  if (!(std::fabs(static_cast<Ext>(mean_plus)) < kIicEpsilon &&
        std::fabs(static_cast<Ext>(mean_minus)) < kIicEpsilon)) {
    balance = Store(mean_plus > mean_minus ? Div(mean_minus, mean_plus) : Div(mean_plus, mean_minus));
  }
  const double iic = Store(static_cast<Ext>(PearsonR) * balance);
  RunResults.iic = iic;
  Window().SetResultText(TResultField::Edit12, kIicLabel + FormatResult(iic, 4));

  const double expr_on_calc = RmSquaredFrom(second.s1, second.s2, second.s3, second.se_expr_on_calc, second.sxx);
  const double calc_on_expr = RmSquaredFrom(second.s1, second.s3, second.s2, second.se_calc_on_expr, second.syy);
  const Ext mean = (static_cast<Ext>(expr_on_calc) + calc_on_expr) * 0.5L;
  RunResults.rm2_expr_on_calc = expr_on_calc;
  RunResults.rm2_calc_on_expr = calc_on_expr;
  RunResults.rm2 = Store(mean);
  Window().SetResultText(TResultField::Edit11, kRmSquaredLabel + FormatResult(mean, 4));
}

}  // namespace velmora
