#include "exact/ExactSum.h"

#include <mpfr.h>

#include <algorithm>

namespace velmora {

TExactSum::TExactSum() : bins_(new __int128[kBins]) {}
TExactSum::TExactSum(TExactSum&&) noexcept = default;
TExactSum& TExactSum::operator=(TExactSum&&) noexcept = default;
TExactSum::~TExactSum() = default;

void TExactSum::Widen(int k) {
  if (high_ < low_) {
    bins_[k] = 0;
    if (carry_) carry_[k] = 0;
    low_ = high_ = k;
    return;
  }
  const int from = std::min(k, low_), to = std::max(k, high_);
  for (int i = from; i < low_; ++i) bins_[i] = 0;
  for (int i = high_ + 1; i <= to; ++i) bins_[i] = 0;
  if (carry_) {
    for (int i = from; i < low_; ++i) carry_[i] = 0;
    for (int i = high_ + 1; i <= to; ++i) carry_[i] = 0;
  }
  low_ = from, high_ = to;
}

void TExactSum::Fold() {
  if (!carry_) {
    carry_.reset(new __int128[kBins]);
    std::fill(carry_.get() + low_, carry_.get() + high_ + 1, 0);
  }
  for (int k = low_; k <= high_; ++k) {
    carry_[k] += bins_[k] >> 64;  // floor division by 2^64
    bins_[k] &= ~std::uint64_t{0};
  }
  additions_ = 0;
}

namespace {

// value += term·2^shift.
void AddShifted(mpz_t value, __int128 term, mp_bitcnt_t shift, mpz_t scratch) {
  const bool negative = term < 0;
  const unsigned __int128 size =
      negative ? -static_cast<unsigned __int128>(term) : static_cast<unsigned __int128>(term);
  mpz_set_ui(scratch, static_cast<unsigned long>(size >> 64));
  mpz_mul_2exp(scratch, scratch, 64);
  mpz_add_ui(scratch, scratch, static_cast<unsigned long>(size));
  mpz_mul_2exp(scratch, scratch, shift);
  if (negative) {
    mpz_sub(value, value, scratch);
  } else {
    mpz_add(value, value, scratch);
  }
}

}  // namespace

void TExactSum::Read(mpz_t value) const {
  // Bin k weighs 2^(k − 2150) = 2^(k − 2)·2^kLowBit; no term lands below bin 2.
  mpz_set_ui(value, 0);
  mpz_t scratch;
  mpz_init(scratch);
  for (int k = low_; k <= high_; ++k) {
    if (bins_[k] != 0) AddShifted(value, bins_[k], static_cast<mp_bitcnt_t>(k - 2), scratch);
    if (carry_ && carry_[k] != 0) AddShifted(value, carry_[k], static_cast<mp_bitcnt_t>(k - 2 + 64), scratch);
  }
  mpz_clear(scratch);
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
