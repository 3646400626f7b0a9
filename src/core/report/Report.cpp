// The external-validation report from the exact sums of the pairs (and of
// the training values): each value its formula's exact value on the input
// doubles, rounded once.

#include "report/Report.h"

#include <algorithm>
#include <cstddef>

#include "exact/BigNumbers.h"
#include "exact/PairSums.h"
#include "report/Errors.h"
#include "report/ReportValue.h"
#include "report/ThroughOrigin.h"

namespace velmora {

using namespace report_parts;

namespace {

// The lowest and highest value of a column that is not empty, held in
// extended precision for the differences taken of them. (The window's
// stage has its own rule, from a start value: input/Ranges.h.)
struct TExtent {
  Ext low = 0, high = 0;
  bool Constant() const { return low == high; }
};

TExtent ExtentOf(std::span<const double> x) {
  TExtent extent{x.front(), x.front()};
  for (const double v : x) {
    extent.low = std::min<Ext>(extent.low, v);
    extent.high = std::max<Ext>(extent.high, v);
  }
  return extent;
}

void SetAllMissing(TReport& report, TUndefined why) {
  for (TReportValue* v : {&report.rmse,
                          &report.mae,
                          &report.max_abs_error,
                          &report.q2_f1,
                          &report.q2_f2,
                          &report.q2_f3,
                          &report.r2,
                          &report.k,
                          &report.k_prime,
                          &report.r0_2,
                          &report.r0_2_prime,
                          &report.r2_r0_2_ratio,
                          &report.r2_r0_2_prime_ratio,
                          &report.r0_2_difference,
                          &report.rm2_expr_on_calc,
                          &report.rm2_calc_on_expr,
                          &report.rm2_average,
                          &report.rm2_delta,
                          &report.rm2_scaled_expr_on_calc,
                          &report.rm2_scaled_calc_on_expr,
                          &report.rm2_scaled_average,
                          &report.rm2_scaled_delta,
                          &report.ccc}) {
    *v = Missing(why);
  }
  report.mae_judgement_why = why;
}

// sqrt(SSE/n)·2^-scale, SSE the sum of the squared errors at that scale.
std::optional<double> RmseOf(const mpz_t sse, const mpz_t n, long scale) {
  TBigFloat root(kWorkingPrecision);
  SetExactly(root.v, sse);
  mpfr_div_z(root.v, root.v, n, MPFR_RNDN);
  mpfr_sqrt(root.v, root.v, MPFR_RNDN);
  mpfr_mul_2si(root.v, root.v, -scale, MPFR_RNDN);
  return ToDouble(root.v);
}

// SSE = Σx² + Σy² − 2Σxy of sums at one scale.
void SquaredErrors(const TPairSums& s, mpz_t sse) {
  mpz_add(sse, s.xx.v, s.yy.v);
  mpz_submul_ui(sse, s.xy.v, 2);
}

// n² times the variances and the covariance about the exact means.
struct TSpreads {
  TBigInt ao, ap, cross;
};

void SpreadsOf(const TPairSums& s, TSpreads& m) {
  mpz_mul(m.ao.v, s.n.v, s.xx.v);
  mpz_submul(m.ao.v, s.x.v, s.x.v);
  mpz_mul(m.ap.v, s.n.v, s.yy.v);
  mpz_submul(m.ap.v, s.y.v, s.y.v);
  mpz_mul(m.cross.v, s.n.v, s.xy.v);
  mpz_submul(m.cross.v, s.x.v, s.y.v);
}

// Q²F2 = 1 − SSE/Σ(x − x̄)² = (Ao − n·SSE)/Ao.
TReportValue Q2F2(const TPairSums& s, const TSpreads& m, const mpz_t sse) {
  if (mpz_sgn(m.ao.v) == 0) return Missing(TUndefined::ObservedConstant);
  TBigInt top;
  mpz_set(top.v, m.ao.v);
  mpz_submul(top.v, s.n.v, sse);
  return FromRatio(top.v, m.ao.v);
}

// Q²F1 and Q²F3 against the training set (nt values, sum St, squares Ptt):
// Σ(x − t̄)²·nt² = nt²·Σx² − 2·nt·St·Σx + n·St², and
// Q²F3 = 1 − (SSE/n)/(At/nt²) with At = nt·Ptt − St².
void SetTrainingQ2(const TPairSums& s, const TColumnSums& t, const mpz_t sse, TReport& report) {
  TBigInt nt2, about, at, tmp, tmp2;
  mpz_mul(nt2.v, t.n.v, t.n.v);
  mpz_mul(about.v, nt2.v, s.xx.v);
  mpz_mul(tmp.v, t.n.v, t.v.v);
  mpz_mul(tmp.v, tmp.v, s.x.v);
  mpz_submul_ui(about.v, tmp.v, 2);
  mpz_mul(tmp.v, t.v.v, t.v.v);
  mpz_addmul(about.v, tmp.v, s.n.v);
  if (mpz_sgn(about.v) == 0) {
    report.q2_f1 = Missing(TUndefined::ObservedAtTrainingMean);
  } else {
    mpz_set(tmp.v, about.v);
    mpz_submul(tmp.v, nt2.v, sse);
    report.q2_f1 = FromRatio(tmp.v, about.v);
  }
  mpz_mul(at.v, t.n.v, t.vv.v);
  mpz_submul(at.v, t.v.v, t.v.v);
  if (mpz_sgn(at.v) == 0) {
    report.q2_f3 = Missing(TUndefined::TrainingConstant);
  } else {
    mpz_mul(tmp2.v, at.v, s.n.v);
    mpz_set(tmp.v, tmp2.v);
    mpz_submul(tmp.v, nt2.v, sse);
    report.q2_f3 = FromRatio(tmp.v, tmp2.v);
  }
}

// The values measured against the training set: Q²F1, Q²F3 and the MAE
// judgement; `training_extent` is set when the training set has values.
void SetTrainingValues(std::span<const double> expr, std::span<const double> calc, bool train_given,
                       const std::optional<TExtent>& training_extent, const TPairSums& s, const TColumnSums& t,
                       const mpz_t sse, TReport& report) {
  if (!train_given) {
    report.q2_f1 = report.q2_f3 = Missing(TUndefined::NoTraining);
    report.mae_judgement_why = TUndefined::NoTraining;
    return;
  }
  if (!training_extent) {
    report.q2_f1 = report.q2_f3 = Missing(TUndefined::NoTrainingValues);
    report.mae_judgement_why = TUndefined::NoTrainingValues;
    return;
  }
  SetTrainingQ2(s, t, sse, report);
  // Training values that do not vary give no range to judge the errors by.
  if (training_extent->Constant()) {
    report.mae_judgement_why = TUndefined::TrainingConstant;
    return;
  }
  const TErrorJudgement judged = JudgeErrors(expr, calc, training_extent->high - training_extent->low);
  report.mae_judgement = judged.judgement;
  report.mae_judgement_why = judged.why;
}

// r² = N²/(Ao·Ap).
void SquaredROf(const TSpreads& m, TSquaredR& r2) {
  if (mpz_sgn(m.ao.v) == 0) {
    r2.why = TUndefined::ObservedConstant;
  } else if (mpz_sgn(m.ap.v) == 0) {
    r2.why = TUndefined::PredictedConstant;
  } else {
    mpz_mul(r2.a.v, m.cross.v, m.cross.v);
    mpz_mul(r2.b.v, m.ao.v, m.ap.v);
  }
}

// (r² − r0²)/r² = (a·d − c·b)/(a·d).
TReportValue RelativeToR2(const TSquaredR& r2, const TDetermination& r02) {
  if (r2.why != TUndefined::None) return Missing(r2.why);
  if (!r02.defined) return Missing(r02.why);
  if (mpz_sgn(r2.a.v) == 0) return Missing(TUndefined::ZeroR2);
  TBigInt top, bottom;
  mpz_mul(bottom.v, r2.a.v, r02.d.v);
  mpz_set(top.v, bottom.v);
  mpz_submul(top.v, r02.c.v, r2.b.v);
  return FromRatio(top.v, bottom.v);
}

// |r0² − r′0²| = |c·d′ − c′·d|/(d·d′).
TReportValue Difference(const TDetermination& on_calc, const TDetermination& on_expr) {
  if (!on_calc.defined || !on_expr.defined) return Missing(on_calc.defined ? on_expr.why : on_calc.why);
  TBigInt top, bottom;
  mpz_mul(top.v, on_calc.c.v, on_expr.d.v);
  mpz_submul(top.v, on_expr.c.v, on_calc.d.v);
  mpz_abs(top.v, top.v);
  mpz_mul(bottom.v, on_calc.d.v, on_expr.d.v);
  return FromRatio(top.v, bottom.v);
}

// The lines through the origin: expr on calc (k = Σxy/Σy², r0²) and calc
// on expr (k′ = Σxy/Σx², r′0²), with their determinations kept for rm2.
void SetOriginValues(const TPairSums& s, const TSpreads& m, const TSquaredR& r2, TDetermination& on_calc,
                     TDetermination& on_expr, TReport& report) {
  report.k = mpz_sgn(s.yy.v) == 0 ? Missing(TUndefined::PredictedZero) : FromRatio(s.xy.v, s.yy.v);
  report.k_prime = mpz_sgn(s.xx.v) == 0 ? Missing(TUndefined::ObservedZero) : FromRatio(s.xy.v, s.xx.v);
  DeterminationOf(s.n.v, s.xx.v, s.yy.v, s.xy.v, m.ao.v, TUndefined::PredictedZero, TUndefined::ObservedConstant,
                  on_calc);
  DeterminationOf(s.n.v, s.yy.v, s.xx.v, s.xy.v, m.ap.v, TUndefined::ObservedZero, TUndefined::PredictedConstant,
                  on_expr);
  report.r0_2 = ValueOf(on_calc);
  report.r0_2_prime = ValueOf(on_expr);
  report.r2_r0_2_ratio = RelativeToR2(r2, on_calc);
  report.r2_r0_2_prime_ratio = RelativeToR2(r2, on_expr);
  report.r0_2_difference = Difference(on_calc, on_expr);
}

// rm2 on the responses scaled to [0, 1] by the reference range:
// (v − low)/(max − min) for both columns. r² does not change under the
// scaling; r0² and r′0² are ratios of sums of the same degree, so only the
// shift by `low` changes them. `why_not` is None unless the scaling is
// undefined.
TRm2Set ScaledRm2Set(const TPairSums& s, const TSpreads& m, const TSquaredR& r2, const mpz_t low, TUndefined why_not) {
  if (why_not != TUndefined::None) return {Missing(why_not), Missing(why_not), Missing(why_not), Missing(why_not)};
  TShifted shifted;
  Shift(s, low, shifted);
  TDetermination on_calc, on_expr;
  DeterminationOf(s.n.v, shifted.xx.v, shifted.yy.v, shifted.xy.v, m.ao.v, TUndefined::PredictedZero,
                  TUndefined::ObservedConstant, on_calc);
  DeterminationOf(s.n.v, shifted.yy.v, shifted.xx.v, shifted.xy.v, m.ap.v, TUndefined::ObservedZero,
                  TUndefined::PredictedConstant, on_expr);
  return Rm2SetOf(r2, on_calc, on_expr);
}

void SetRm2(const TRm2Set& own, const TRm2Set& scaled, TReport& report) {
  report.rm2_expr_on_calc = own.expr_on_calc;
  report.rm2_calc_on_expr = own.calc_on_expr;
  report.rm2_average = own.average;
  report.rm2_delta = own.delta;
  report.rm2_scaled_expr_on_calc = scaled.expr_on_calc;
  report.rm2_scaled_calc_on_expr = scaled.calc_on_expr;
  report.rm2_scaled_average = scaled.average;
  report.rm2_scaled_delta = scaled.delta;
}

// CCC = 2N / (n·(Σx² + Σy²) − 2·Σx·Σy).
TReportValue CccOf(const TPairSums& s, const TSpreads& m) {
  TBigInt bottom, top;
  mpz_add(bottom.v, s.xx.v, s.yy.v);
  mpz_mul(bottom.v, bottom.v, s.n.v);
  mpz_mul(top.v, s.x.v, s.y.v);
  mpz_submul_ui(bottom.v, top.v, 2);
  if (mpz_sgn(bottom.v) == 0) return Missing(TUndefined::ObservedConstant);
  mpz_mul_2exp(top.v, m.cross.v, 1);
  return FromRatio(top.v, bottom.v);
}

}  // namespace

TReport ExternalValidationReport(std::span<const double> expr, std::span<const double> calc,
                                 std::optional<std::span<const double>> train) {
  TReport report;
  const std::size_t n = expr.size();
  report.n = static_cast<std::int64_t>(n);
  if (n == 0) {
    SetAllMissing(report, TUndefined::NoPairs);
    return report;
  }
  // Every value below is its formula's exact value on the input doubles,
  // rounded once: the sums are exact, the formulas are ratios of integers of
  // them, and only the square roots are taken at a high precision.
  TPairSums s;
  TColumnSums t;
  const bool training = train && !train->empty();
  if (!PairSumsOf(expr, calc, s) || (training && !ColumnSumsOf(*train, t))) {
    SetAllMissing(report, TUndefined::OutOfRange);
    return report;
  }

  const TLargestError largest = LargestError(expr, calc);
  report.max_abs_error = largest.value;
  report.max_abs_error_row = largest.row;

  // The reference of the scaled responses: the training set's range when
  // given, else the observed range.
  const TExtent expr_extent = ExtentOf(expr);
  const std::optional<TExtent> training_extent = training ? std::optional<TExtent>(ExtentOf(*train)) : std::nullopt;
  const TExtent reference = training_extent.value_or(expr_extent);
  TBigInt low;
  ReadExactly(static_cast<double>(reference.low), low.v);
  const long scale = ToCommonScale({{s.x.v, 1},
                                    {s.y.v, 1},
                                    {s.abs.v, 1},
                                    {s.xx.v, 2},
                                    {s.yy.v, 2},
                                    {s.xy.v, 2},
                                    {t.v.v, 1},
                                    {t.vv.v, 2},
                                    {low.v, 1}});

  // Errors: the sum of their squares SSE = Σx² + Σy² − 2Σxy, of their sizes.
  TBigInt sse;
  SquaredErrors(s, sse.v);
  report.rmse = FromDouble(RmseOf(sse.v, s.n.v, scale));
  report.mae = FromRatio(s.abs.v, s.n.v, -scale);

  TSpreads m;
  SpreadsOf(s, m);
  report.q2_f2 = Q2F2(s, m, sse.v);
  SetTrainingValues(expr, calc, train.has_value(), training_extent, s, t, sse.v, report);

  TSquaredR r2;
  SquaredROf(m, r2);
  report.r2 = r2.why == TUndefined::None ? FromRatio(r2.a.v, r2.b.v) : Missing(r2.why);
  TDetermination on_calc, on_expr;
  SetOriginValues(s, m, r2, on_calc, on_expr, report);

  TUndefined scaled_why = TUndefined::None;
  if (train && !training) {
    scaled_why = TUndefined::NoTrainingValues;
  } else if (reference.Constant()) {
    scaled_why = training_extent ? TUndefined::TrainingConstant : TUndefined::ObservedConstant;
  }
  SetRm2(Rm2SetOf(r2, on_calc, on_expr), ScaledRm2Set(s, m, r2, low.v, scaled_why), report);

  report.ccc = CccOf(s, m);
  report.criteria = CriteriaOf(report);
  return report;
}

std::optional<double> Rmse(std::span<const double> expr, std::span<const double> calc) {
  TPairSums s;
  if (expr.empty() || !PairSumsOf(expr, calc, s)) return std::nullopt;
  const long scale = ToCommonScale({{s.xx.v, 2}, {s.yy.v, 2}, {s.xy.v, 2}});
  TBigInt sse;
  SquaredErrors(s, sse.v);
  return RmseOf(sse.v, s.n.v, scale);
}

}  // namespace velmora
