#include "exact/ExactSum.h"

#include <mpfr.h>

#include <cmath>

namespace velmora {

void TExactSum::AddWideProduct(double a, double b) {
  if (a == 0 || b == 0) return;
  // The product of the two fractions (between 1/4 and 1, so Dekker's
  // conditions hold), scaled back by the exponents.
  int exponent_a = 0, exponent_b = 0;
  const double fraction_a = std::frexp(a, &exponent_a), fraction_b = std::frexp(b, &exponent_b);
  const double high = fraction_a * fraction_b;
  const double fa_high = High(fraction_a), fa_low = fraction_a - fa_high;
  const double fb_high = High(fraction_b), fb_low = fraction_b - fb_high;
  const double low = ((fa_high * fb_high - high) + fa_high * fb_low + fa_low * fb_high) + fa_low * fb_low;
  const long shift = static_cast<long>(exponent_a) + exponent_b;
  AddScaled(high, shift);
  if (low != 0) AddScaled(low, shift);
}

void TExactSum::Carry() {
  for (int i = 0; i + 1 < kDigits; ++i) {
    const std::int64_t carry = digits_[i] >> 32;  // floor division by 2^32
    digits_[i] -= carry * (std::int64_t{1} << 32);
    digits_[i + 1] += carry;
  }
  additions_ = 0;
}

void TExactSum::Read(mpz_t value) const {
  // Horner's rule from the top digit down.
  mpz_set_ui(value, 0);
  int top = kDigits - 1;
  while (top >= 0 && digits_[top] == 0) --top;
  for (int i = top; i >= 0; --i) {
    mpz_mul_2exp(value, value, 32);
    const std::int64_t d = digits_[i];
    if (d >= 0) {
      mpz_add_ui(value, value, static_cast<unsigned long>(d));
    } else {
      mpz_sub_ui(value, value, static_cast<unsigned long>(-d));
    }
  }
}

double TExactSum::Rounded() const {
  mpz_t value;
  mpz_init(value);
  Read(value);
  // Held exactly, then rounded once to a double (subnormals included).
  const std::size_t bits = mpz_sizeinbase(value, 2);
  mpfr_t exact;
  mpfr_init2(exact, static_cast<mpfr_prec_t>(bits < 64 ? 64 : bits));
  mpfr_set_z_2exp(exact, value, kLowBit, MPFR_RNDN);
  const double rounded = mpfr_get_d(exact, MPFR_RNDN);
  mpfr_clear(exact);
  mpz_clear(value);
  return rounded;
}

}  // namespace velmora
