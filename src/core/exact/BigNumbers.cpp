#include "exact/BigNumbers.h"

#include <cmath>
#include <cstddef>

namespace velmora {

void SetExactly(mpfr_t out, const mpz_t v) {
  const std::size_t bits = mpz_sizeinbase(v, 2);
  mpfr_set_prec(out, static_cast<mpfr_prec_t>(bits < 64 ? 64 : bits));
  mpfr_set_z(out, v, MPFR_RNDN);
}

std::optional<double> ToDouble(const mpfr_t v) {
  const double value = mpfr_get_d(v, MPFR_RNDN);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> RatioToDouble(const mpz_t numerator, const mpz_t denominator, long exponent) {
  if (mpz_sgn(denominator) == 0) return std::nullopt;
  TBigFloat top(64), bottom(64), quotient(53);
  SetExactly(top.v, numerator);
  SetExactly(bottom.v, denominator);
  // Rounded once to 53 bits; a quotient in the subnormal range is rounded
  // again to fewer bits, which stays within an ulp there.
  mpfr_div(quotient.v, top.v, bottom.v, MPFR_RNDN);
  mpfr_mul_2si(quotient.v, quotient.v, exponent, MPFR_RNDN);
  return ToDouble(quotient.v);
}

}  // namespace velmora
