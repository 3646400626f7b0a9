#pragma once
// Owning holders of GMP integers and MPFR floats, and the roundings of exact
// values to doubles that the exact statistics share.

#include <gmp.h>
#include <mpfr.h>

#include <optional>

namespace velmora {

struct TBigInt {
  mpz_t v;
  TBigInt() { mpz_init(v); }
  ~TBigInt() { mpz_clear(v); }
  TBigInt(const TBigInt&) = delete;
  TBigInt& operator=(const TBigInt&) = delete;
};

struct TBigFloat {
  mpfr_t v;
  explicit TBigFloat(mpfr_prec_t precision) { mpfr_init2(v, precision); }
  ~TBigFloat() { mpfr_clear(v); }
  TBigFloat(const TBigFloat&) = delete;
  TBigFloat& operator=(const TBigFloat&) = delete;
};

// The working precision of the final steps: a handful of roundings at this
// precision stay far inside half an ulp of a double.
inline constexpr mpfr_prec_t kWorkingPrecision = 128;

// `v` held exactly in `out` (whose precision is set to fit).
void SetExactly(mpfr_t out, const mpz_t v);

// The double nearest to numerator/denominator·2^exponent (a correctly rounded
// quotient); empty when the denominator is 0 or the value lies beyond the
// double range.
std::optional<double> RatioToDouble(const mpz_t numerator, const mpz_t denominator, long exponent = 0);

// The double nearest to `v` (rounded from its precision); empty beyond the
// double range.
std::optional<double> ToDouble(const mpfr_t v);

}  // namespace velmora
