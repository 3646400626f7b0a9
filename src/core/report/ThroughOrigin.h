#pragma once
// The regressions through the origin as exact ratios: r0² of either
// orientation, the sums about a shifted origin, and the four rm2 values of
// r² and both r0². Shared by the report's files only.

#include "exact/BigNumbers.h"
#include "exact/PairSums.h"
#include "report/Report.h"

namespace velmora::report_parts {

// Sums over the pairs about an origin c (a value of the same scale):
// Σ(x − c)² = xx − 2c·x + n·c², and likewise for y and the products.
struct TShifted {
  TBigInt xx, yy, xy;
};
void Shift(const TPairSums& s, const mpz_t c, TShifted& out);

// r0² of p regressed through the origin on q, as c/d (OriginDetermination).
struct TDetermination {
  bool defined = false;
  TUndefined why = TUndefined::None;
  TBigInt c, d;
};
// `q_zero` and `p_constant` are the reasons when q is all 0 or p (its n²
// times variance `ap`) does not vary.
void DeterminationOf(const mpz_t n, const mpz_t p, const mpz_t q, const mpz_t m, const mpz_t ap, TUndefined q_zero,
                     TUndefined p_constant, TDetermination& out);
TReportValue ValueOf(const TDetermination& r02);

// r² as a/b (b > 0), or why it is undefined.
struct TSquaredR {
  TUndefined why = TUndefined::None;
  TBigInt a, b;
};

// The four rm2 values of one scaling of the responses.
struct TRm2Set {
  TReportValue expr_on_calc, calc_on_expr, average, delta;
};
// Each orientation, their mean and their distance.
TRm2Set Rm2SetOf(const TSquaredR& r2, const TDetermination& on_calc, const TDetermination& on_expr);

}  // namespace velmora::report_parts
