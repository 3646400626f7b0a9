#include "exact/ExactStatistics.h"

#include <cmath>
#include <cstdint>

#include "exact/PairSums.h"
#include "exact/Rm2.h"

// The formulas, with x the expr and y the calc column, n pairs, all sums
// exact:
//   Sx = Σx, Sy = Σy, Pxx = Σx², Pyy = Σy², M = Σxy,
//   N = n·M − Sx·Sy,  A = n·Pxx − Sx²,  B = n·Pyy − Sy²
//     (n² times the covariance and the variances about the exact means).
//   r   = N / sqrt(A·B),  r2 = N² / (A·B)
//   CCC = 2·Sxy / (Sxx + Syy + n·(x̄ − ȳ)²) = 2·N / (n·(Pxx + Pyy) − 2·Sx·Sy)
//   rm2 of p on q = r²·(1 − sqrt|r² − r0²|), with r0² = 1 − SE/SF of the
//     regression of p through the origin: SE = Σp² − M²/Σq², SF = Σ(p − p̄)².
//     With P = Σp², Q = Σq² and Ap the n²-variance of p:
//       r0² = (Q·Ap − n·(P·Q − M²)) / (Q·Ap).
//   ⟨rm2⟩ = the mean of both orientations.
//   IIC = r·(the smaller mean of the residuals' sides / the larger), the
//     window's rule on exact sums: the residual y − x on the plus side where
//     positive, its negation on the minus side otherwise; an empty side
//     counts one pair more on both; both means below 1e-21 give 1.

namespace velmora {

namespace {

// mean < bound, for mean = numerator / (denominator·2^scale) ≥ 0.
bool Below(const mpz_t numerator, const mpz_t denominator, long scale, long double bound) {
  TBigFloat top(64), product(64), limit(64);
  SetExactly(top.v, numerator);
  SetExactly(product.v, denominator);
  mpfr_set_ld(limit.v, bound, MPFR_RNDN);  // exact: 64 bits hold it
  TBigFloat scaled(mpfr_get_prec(product.v) + 64);
  mpfr_mul(scaled.v, product.v, limit.v, MPFR_RNDN);  // exact at that precision
  mpfr_mul_2si(scaled.v, scaled.v, scale, MPFR_RNDN);
  return mpfr_less_p(top.v, scaled.v);
}

// v·2^shift, within a relative 2^-52 (v ≥ 0).
long double Approximately(const mpz_t v, long shift) {
  long exponent = 0;
  const double mantissa = mpz_get_d_2exp(&exponent, v);
  return std::ldexp(static_cast<long double>(mantissa), static_cast<int>(exponent + shift));
}

}  // namespace

TExactValues ExactStatistics(std::span<const double> expr, std::span<const double> calc, TExactScales* scales) {
  TExactValues values;
  if (expr.empty()) return values;
  TPairSums s;
  if (!PairSumsOf(expr, calc, s)) return values;
  const long scale = ToCommonScale({{s.x.v, 1}, {s.y.v, 1}, {s.abs.v, 1}, {s.xx.v, 2}, {s.yy.v, 2}, {s.xy.v, 2}});
  TBigInt nxy, a, b, t;
  // N, A, B
  mpz_mul(nxy.v, s.n.v, s.xy.v);
  mpz_submul(nxy.v, s.x.v, s.y.v);
  mpz_mul(a.v, s.n.v, s.xx.v);
  mpz_submul(a.v, s.x.v, s.x.v);
  mpz_mul(b.v, s.n.v, s.yy.v);
  mpz_submul(b.v, s.y.v, s.y.v);

  // CCC = 2N / (n·(Pxx + Pyy) − 2·Sx·Sy); its denominator is A + B + (Sx − Sy)².
  mpz_add(t.v, s.xx.v, s.yy.v);
  mpz_mul(t.v, t.v, s.n.v);
  TBigInt twice_cross, twice_n;
  mpz_mul(twice_cross.v, s.x.v, s.y.v);
  mpz_mul_2exp(twice_cross.v, twice_cross.v, 1);
  mpz_sub(t.v, t.v, twice_cross.v);
  mpz_mul_2exp(twice_n.v, nxy.v, 1);
  values.ccc = RatioToDouble(twice_n.v, t.v);

  if (mpz_sgn(a.v) <= 0 || mpz_sgn(b.v) <= 0) return values;
  TBigInt ab, nn;
  mpz_mul(ab.v, a.v, b.v);
  mpz_mul(nn.v, nxy.v, nxy.v);
  TBigFloat r(kWorkingPrecision);
  {
    TBigFloat root(kWorkingPrecision);
    mpfr_set_z(root.v, ab.v, MPFR_RNDN);
    mpfr_sqrt(root.v, root.v, MPFR_RNDN);
    mpfr_set_z(r.v, nxy.v, MPFR_RNDN);
    mpfr_div(r.v, r.v, root.v, MPFR_RNDN);
    values.r = ToDouble(r.v);
  }
  values.r2 = RatioToDouble(nn.v, ab.v);

  // r0² of each orientation.
  TBigInt c_on_calc, d_on_calc, c_on_expr, d_on_expr;
  OriginDetermination(s.n.v, s.xx.v, s.yy.v, s.xy.v, a.v, c_on_calc.v, d_on_calc.v);
  OriginDetermination(s.n.v, s.yy.v, s.xx.v, s.xy.v, b.v, c_on_expr.v, d_on_expr.v);
  // Q = 0 means a column of zeros, which A, B > 0 rule out.
  const TRm2Terms on_calc{nn.v, ab.v, c_on_calc.v, d_on_calc.v};
  const TRm2Terms on_expr{nn.v, ab.v, c_on_expr.v, d_on_expr.v};
  const TRm2Values rm2 = Rm2ValuesOf(on_calc, on_expr);
  values.rm2_expr_on_calc = rm2.first;
  values.rm2_calc_on_expr = rm2.second;
  values.rm2 = rm2.mean;
  values.delta_rm2 = rm2.distance;

  // IIC: the sides' sums are (E ± (Sy − Sx))/2 with E = Σ|y − x|.
  const std::int64_t n = static_cast<std::int64_t>(expr.size());
  std::int64_t count_plus = s.above, count_minus = n - s.above;
  if (count_plus == 0 || count_minus == 0) ++count_plus, ++count_minus;
  TBigInt plus, minus, count;
  mpz_sub(t.v, s.y.v, s.x.v);
  mpz_add(plus.v, s.abs.v, t.v);
  mpz_sub(minus.v, s.abs.v, t.v);
  // The means are plus/(2·count_plus·2^scale) and minus/(2·count_minus·2^scale).
  const auto mean_below = [&](const mpz_t sum, std::int64_t side_count) {
    mpz_set_si(count.v, 2 * side_count);
    return Below(sum, count.v, scale, 1e-21L);
  };
  TBigFloat balance(kWorkingPrecision);
  if (mean_below(plus.v, count_plus) && mean_below(minus.v, count_minus)) {
    mpfr_set_ui(balance.v, 1, MPFR_RNDN);
  } else {
    // The smaller mean over the larger: minus·count_plus / (plus·count_minus)
    // or its inverse.
    TBigInt plus_weighted, minus_weighted;
    mpz_mul_si(plus_weighted.v, plus.v, count_minus);
    mpz_mul_si(minus_weighted.v, minus.v, count_plus);
    const bool plus_larger = mpz_cmp(plus_weighted.v, minus_weighted.v) > 0;
    TBigFloat top(64), bottom(64);
    SetExactly(top.v, plus_larger ? minus_weighted.v : plus_weighted.v);
    SetExactly(bottom.v, plus_larger ? plus_weighted.v : minus_weighted.v);
    mpfr_div(balance.v, top.v, bottom.v, MPFR_RNDN);
  }
  if (scales) {
    // A = n·Σ(x − x̄)²·2^(2·scale), and so B.
    const long double n_pairs = static_cast<long double>(n);
    scales->expr_spread = Approximately(a.v, -2 * scale) / n_pairs;
    scales->calc_spread = Approximately(b.v, -2 * scale) / n_pairs;
    scales->mean_plus = Approximately(plus.v, -scale - 1) / static_cast<long double>(count_plus);
    scales->mean_minus = Approximately(minus.v, -scale - 1) / static_cast<long double>(count_minus);
  }
  mpfr_mul(balance.v, balance.v, r.v, MPFR_RNDN);
  values.iic = ToDouble(balance.v);
  return values;
}

}  // namespace velmora
