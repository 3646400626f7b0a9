#include "exact/ExactStatistics.h"

#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <system_error>
#include <thread>

#include "exact/ExactSum.h"

// The formulas, with x the expr and y the calc column, n pairs, all sums
// exact:
//   Sx = Σx, Sy = Σy, Pxx = Σx², Pyy = Σy², M = Σxy,
//   N = n·M − Sx·Sy,  A = n·Pxx − Sx²,  B = n·Pyy − Sy²
//     (n² times the covariance and the variances about the exact means).
//   r   = N / sqrt(A·B),  r2 = N² / (A·B)
//   CCC = 2·Sxy / (Sxx + Syy + n·(x̄ − ȳ)²) = 2·N / (n·(Pxx + Pyy) − 2·Sx·Sy)
//   rm2 of p on q = r²·(1 − sqrt|r² − r0²|), with r0² = 1 − SE/SF of the
//     regression of p through the origin: slope k = M/Σq², SE = Σ(p − k·q)²
//     = Σp² − M²/Σq², SF = Σ(p − p̄)². With P = Σp², Q = Σq² and A, B the
//     n²-variances of p and q:
//       r² − r0² = D / W,  D = N²·Q − A·B·Q + n·B·(P·Q − M²),  W = A·B·Q
//     and 1 − sqrt(|D|/W) = (W − |D|) / (W·(1 + sqrt(|D|/W))), which has no
//     cancellation left.
//   ⟨rm2⟩ = the mean of both orientations.

namespace velmora {

namespace {

// RAII holders for GMP and MPFR values.
struct TInt {
  mpz_t v;
  TInt() { mpz_init(v); }
  ~TInt() { mpz_clear(v); }
  TInt(const TInt&) = delete;
  TInt& operator=(const TInt&) = delete;
};

struct TFloat {
  mpfr_t v;
  explicit TFloat(mpfr_prec_t precision) { mpfr_init2(v, precision); }
  ~TFloat() { mpfr_clear(v); }
  TFloat(const TFloat&) = delete;
  TFloat& operator=(const TFloat&) = delete;
};

// The working precision of the final steps: each result below takes at most
// eight roundings at this precision, far inside half an ulp of a double.
constexpr mpfr_prec_t kPrecision = 128;

// The exact sums as integers of one scale: a sum of values times 2^s and a
// sum of products times 2^(2s), so that every formula above is homogeneous
// and its ratios do not depend on s.
struct TSums {
  TInt n, sx, sy, pxx, pyy, m;
};

void Scale(mpz_t v, long shift) {
  if (shift >= 0) {
    mpz_mul_2exp(v, v, static_cast<mp_bitcnt_t>(shift));
  } else {
    mpz_tdiv_q_2exp(v, v, static_cast<mp_bitcnt_t>(-shift));  // exact: the low bits are 0
  }
}

// The five exact sums over some of the pairs.
struct TPartSums {
  TExactSum sx, sy, pxx, pyy, m;
};

// Not vectorised: the digits' overlapping updates would wait on each other's
// stores.
__attribute__((optimize("no-tree-slp-vectorize"))) void AddPairs(std::span<const double> expr,
                                                                 std::span<const double> calc, TPartSums& out) {
  for (std::size_t i = 0; i < expr.size(); ++i) {
    const double x = expr[i], y = calc[i];
    out.sx.Add(x);
    out.sy.Add(y);
    out.pxx.AddProduct(x, x);
    out.pyy.AddProduct(y, y);
    out.m.AddProduct(x, y);
  }
}

// Adds the sum held by `part` to v.
void AddRead(const TExactSum& part, mpz_t v) {
  TInt read;
  part.Read(read.v);
  mpz_add(v, v, read.v);
}

void ScaledSums(std::span<const double> expr, std::span<const double> calc, TSums& sums) {
  // A large data set is summed in two halves side by side (when a second
  // thread can be had): exact sums do not depend on the order.
  constexpr std::size_t kThreadedFrom = 1 << 16;
  const std::size_t half = expr.size() >= kThreadedFrom ? expr.size() / 2 : 0;
  TPartSums first_half, second_half;
  {
    std::optional<std::thread> worker;
    if (half > 0) {
      try {
        worker.emplace([&] { AddPairs(expr.first(half), calc.first(half), first_half); });
      } catch (const std::system_error&) {
        worker.reset();
      }
    }
    // Joined however the other half ends.
    struct TJoin {
      std::optional<std::thread>& worker;
      ~TJoin() {
        if (worker) worker->join();
      }
    } join{worker};
    if (!worker) AddPairs(expr.first(half), calc.first(half), first_half);
    AddPairs(expr.subspan(half), calc.subspan(half), second_half);
  }
  for (const TPartSums* part : {&first_half, &second_half}) {
    AddRead(part->sx, sums.sx.v), AddRead(part->sy, sums.sy.v), AddRead(part->pxx, sums.pxx.v);
    AddRead(part->pyy, sums.pyy.v), AddRead(part->m, sums.m.v);
  }
  mpz_set_ui(sums.n.v, static_cast<unsigned long>(expr.size()));
  // The smallest s that makes every scaled sum an integer.
  long s = 0;
  bool first = true;
  const auto need = [&](const mpz_t v, bool product) {
    if (mpz_sgn(v) == 0) return;
    const long low = static_cast<long>(mpz_scan1(v, 0)) + TExactSum::kLowBit;
    // s ≥ −low for a sum of values, 2s ≥ −low for a sum of products.
    const long minus = -low;
    const long wanted = !product ? minus : minus >= 0 ? (minus + 1) / 2 : -(-minus / 2);
    s = first ? wanted : std::max(s, wanted);
    first = false;
  };
  need(sums.sx.v, false), need(sums.sy.v, false);
  need(sums.pxx.v, true), need(sums.pyy.v, true), need(sums.m.v, true);
  Scale(sums.sx.v, s + TExactSum::kLowBit), Scale(sums.sy.v, s + TExactSum::kLowBit);
  Scale(sums.pxx.v, 2 * s + TExactSum::kLowBit), Scale(sums.pyy.v, 2 * s + TExactSum::kLowBit);
  Scale(sums.m.v, 2 * s + TExactSum::kLowBit);
}

double ToDouble(const mpfr_t v) { return mpfr_get_d(v, MPFR_RNDN); }

// rm2 of p on q at `precision`: P = Σp², Q = Σq², a and b the n²-variances
// of p and q.
void RmSquaredOf(const TSums& s, const mpz_t nn, const mpz_t a, const mpz_t b, const mpz_t p, const mpz_t q,
                 mpfr_t out) {
  TInt ab, w, d, t, u;
  mpz_mul(ab.v, a, b);
  mpz_mul(w.v, ab.v, q);
  // D = N²·Q − W + n·B·(P·Q − M²)
  mpz_mul(t.v, p, q);
  mpz_submul(t.v, s.m.v, s.m.v);
  mpz_mul(t.v, t.v, b);
  mpz_mul(t.v, t.v, s.n.v);
  mpz_mul(d.v, nn, q);
  mpz_sub(d.v, d.v, w.v);
  mpz_add(d.v, d.v, t.v);
  mpz_abs(d.v, d.v);
  // r²·(W − |D|)/W = N²·(W − |D|) / (A·B·W)
  mpz_sub(t.v, w.v, d.v);
  mpz_mul(t.v, t.v, nn);
  mpz_mul(u.v, ab.v, w.v);
  const mpfr_prec_t precision = mpfr_get_prec(out);
  TFloat numerator(precision), root(precision), ratio(precision);
  mpfr_set_z(numerator.v, t.v, MPFR_RNDN);
  mpfr_set_z(ratio.v, u.v, MPFR_RNDN);
  mpfr_div(numerator.v, numerator.v, ratio.v, MPFR_RNDN);
  // 1 + sqrt(|D|/W)
  mpfr_set_z(root.v, d.v, MPFR_RNDN);
  mpfr_set_z(ratio.v, w.v, MPFR_RNDN);
  mpfr_div(root.v, root.v, ratio.v, MPFR_RNDN);
  mpfr_sqrt(root.v, root.v, MPFR_RNDN);
  mpfr_add_ui(root.v, root.v, 1, MPFR_RNDN);
  mpfr_div(out, numerator.v, root.v, MPFR_RNDN);
}

}  // namespace

TExactValues ExactStatistics(std::span<const double> expr, std::span<const double> calc) {
  TExactValues values;
  if (expr.empty()) return values;
  for (std::size_t i = 0; i < expr.size(); ++i) {
    if (!std::isfinite(expr[i]) || !std::isfinite(calc[i])) return values;
  }
  TSums s;
  ScaledSums(expr, calc, s);
  TInt nxy, a, b, t;
  // N, A, B
  mpz_mul(nxy.v, s.n.v, s.m.v);
  mpz_submul(nxy.v, s.sx.v, s.sy.v);
  mpz_mul(a.v, s.n.v, s.pxx.v);
  mpz_submul(a.v, s.sx.v, s.sx.v);
  mpz_mul(b.v, s.n.v, s.pyy.v);
  mpz_submul(b.v, s.sy.v, s.sy.v);

  // CCC = 2N / (n·(Pxx + Pyy) − 2·Sx·Sy); its denominator is A + B + (Sx − Sy)².
  mpz_add(t.v, s.pxx.v, s.pyy.v);
  mpz_mul(t.v, t.v, s.n.v);
  TInt twice_cross;
  mpz_mul(twice_cross.v, s.sx.v, s.sy.v);
  mpz_mul_2exp(twice_cross.v, twice_cross.v, 1);
  mpz_sub(t.v, t.v, twice_cross.v);
  if (mpz_sgn(t.v) > 0) {
    TFloat top(kPrecision), bottom(kPrecision);
    mpfr_set_z(top.v, nxy.v, MPFR_RNDN);
    mpfr_mul_2ui(top.v, top.v, 1, MPFR_RNDN);
    mpfr_set_z(bottom.v, t.v, MPFR_RNDN);
    mpfr_div(top.v, top.v, bottom.v, MPFR_RNDN);
    values.ccc = ToDouble(top.v);
  }

  if (mpz_sgn(a.v) <= 0 || mpz_sgn(b.v) <= 0) return values;
  TInt ab, nn;
  mpz_mul(ab.v, a.v, b.v);
  mpz_mul(nn.v, nxy.v, nxy.v);
  {
    TFloat r(kPrecision), root(kPrecision);
    mpfr_set_z(root.v, ab.v, MPFR_RNDN);
    mpfr_sqrt(root.v, root.v, MPFR_RNDN);
    mpfr_set_z(r.v, nxy.v, MPFR_RNDN);
    mpfr_div(r.v, r.v, root.v, MPFR_RNDN);
    values.r = ToDouble(r.v);
    mpfr_set_z(r.v, nn.v, MPFR_RNDN);
    mpfr_set_z(root.v, ab.v, MPFR_RNDN);
    mpfr_div(r.v, r.v, root.v, MPFR_RNDN);
    values.r2 = ToDouble(r.v);
  }

  // Both orientations, then their mean: the sum can cancel, so the precision
  // grows until the rounding of the mean is certain (or the mean is 0 at
  // every precision tried).
  for (mpfr_prec_t precision = kPrecision;; precision *= 2) {
    TFloat on_calc(precision), on_expr(precision), mean(precision);
    RmSquaredOf(s, nn.v, a.v, b.v, s.pxx.v, s.pyy.v, on_calc.v);
    RmSquaredOf(s, nn.v, b.v, a.v, s.pyy.v, s.pxx.v, on_expr.v);
    if (precision == kPrecision) {
      values.rm2_expr_on_calc = ToDouble(on_calc.v);
      values.rm2_calc_on_expr = ToDouble(on_expr.v);
    }
    mpfr_add(mean.v, on_calc.v, on_expr.v, MPFR_RNDN);
    mpfr_div_2ui(mean.v, mean.v, 1, MPFR_RNDN);
    // Each orientation takes nine roundings (below 2^4 of its ulps), the sum
    // and halving one more: the error stays below 2^(largest − precision + 6).
    const mpfr_exp_t largest = std::max(mpfr_zero_p(on_calc.v) ? mpfr_get_emin() : mpfr_get_exp(on_calc.v),
                                        mpfr_zero_p(on_expr.v) ? mpfr_get_emin() : mpfr_get_exp(on_expr.v));
    const bool last = precision >= (mpfr_prec_t{1} << 14);
    if (mpfr_zero_p(mean.v)) {
      if (last || (mpfr_zero_p(on_calc.v) && mpfr_zero_p(on_expr.v))) {
        values.rm2 = 0.0;
        break;
      }
      continue;
    }
    const mpfr_exp_t error_exponent = largest - precision + 7;
    if (last || mpfr_can_round(mean.v, mpfr_get_exp(mean.v) - error_exponent, MPFR_RNDN, MPFR_RNDZ, 54)) {
      values.rm2 = ToDouble(mean.v);
      break;
    }
  }
  return values;
}

}  // namespace velmora
