// The regressions through the origin and rm2 from exact sums: each value a
// ratio of integers, rounded once.

#include "report/ThroughOrigin.h"

#include "exact/Rm2.h"
#include "report/ReportValue.h"

namespace velmora::report_parts {

void Shift(const TPairSums& s, const mpz_t c, TShifted& out) {
  TBigInt ncc, t;
  mpz_mul(ncc.v, c, c);
  mpz_mul(ncc.v, ncc.v, s.n.v);
  mpz_mul(t.v, c, s.x.v);
  mpz_mul_2exp(t.v, t.v, 1);
  mpz_sub(out.xx.v, s.xx.v, t.v);
  mpz_add(out.xx.v, out.xx.v, ncc.v);
  mpz_mul(t.v, c, s.y.v);
  mpz_mul_2exp(t.v, t.v, 1);
  mpz_sub(out.yy.v, s.yy.v, t.v);
  mpz_add(out.yy.v, out.yy.v, ncc.v);
  mpz_add(t.v, s.x.v, s.y.v);
  mpz_mul(t.v, t.v, c);
  mpz_sub(out.xy.v, s.xy.v, t.v);
  mpz_add(out.xy.v, out.xy.v, ncc.v);
}

void DeterminationOf(const mpz_t n, const mpz_t p, const mpz_t q, const mpz_t m, const mpz_t ap, TUndefined q_zero,
                     TUndefined p_constant, TDetermination& out) {
  if (mpz_sgn(q) == 0) {
    out.why = q_zero;
    return;
  }
  if (mpz_sgn(ap) == 0) {
    out.why = p_constant;
    return;
  }
  OriginDetermination(n, p, q, m, ap, out.c.v, out.d.v);
  out.defined = true;
}

TReportValue ValueOf(const TDetermination& r02) { return r02.defined ? FromRatio(r02.c.v, r02.d.v) : Missing(r02.why); }

TRm2Set Rm2SetOf(const TSquaredR& r2, const TDetermination& on_calc, const TDetermination& on_expr) {
  const auto why = [&](const TDetermination& r02) { return r2.why != TUndefined::None ? r2.why : r02.why; };
  const TRm2Terms first{r2.a.v, r2.b.v, on_calc.c.v, on_calc.d.v};
  const TRm2Terms second{r2.a.v, r2.b.v, on_expr.c.v, on_expr.d.v};
  const bool first_defined = r2.why == TUndefined::None && on_calc.defined;
  const bool second_defined = r2.why == TUndefined::None && on_expr.defined;
  TRm2Set set;
  if (first_defined && second_defined) {
    const TRm2Values values = Rm2ValuesOf(first, second);
    set.expr_on_calc = FromDouble(values.first);
    set.calc_on_expr = FromDouble(values.second);
    if (const TUndefined w = FirstWhy({&set.expr_on_calc, &set.calc_on_expr}); w != TUndefined::None) {
      set.average = set.delta = Missing(w);
    } else {
      set.average = FromDouble(values.mean);
      set.delta = FromDouble(values.distance);
    }
    return set;
  }
  set.expr_on_calc = first_defined ? FromDouble(Rm2Of(first)) : Missing(why(on_calc));
  set.calc_on_expr = second_defined ? FromDouble(Rm2Of(second)) : Missing(why(on_expr));
  set.average = set.delta = Missing(FirstWhy({&set.expr_on_calc, &set.calc_on_expr}));
  return set;
}

}  // namespace velmora::report_parts
