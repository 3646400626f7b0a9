#include "exact/ExactSum.h"

#include <mpfr.h>

#include <algorithm>
#include <vector>

namespace velmora {

namespace {

// The bins of sums that ended on this thread, for the next ones: a fresh
// allocation of that size is mapped anew and faults on every page it
// touches, which costs more than a small data set's whole sum. The bins
// need no clearing: a sum sets those it uses.
constexpr std::size_t kKept = 16;
thread_local std::vector<std::unique_ptr<unsigned __int128[]>> spare_bins;

std::unique_ptr<unsigned __int128[]> TakeBins(std::size_t count) {
  if (spare_bins.empty()) return std::unique_ptr<unsigned __int128[]>(new unsigned __int128[count]);
  std::unique_ptr<unsigned __int128[]> bins = std::move(spare_bins.back());
  spare_bins.pop_back();
  return bins;
}

void GiveBins(std::unique_ptr<unsigned __int128[]> bins) {
  if (bins && spare_bins.size() < kKept) spare_bins.push_back(std::move(bins));
}

}  // namespace

TExactSum::TExactSum() : bins_(TakeBins(2 * kSecondBank)) {}
TExactSum::TExactSum(TExactSum&&) noexcept = default;
TExactSum& TExactSum::operator=(TExactSum&& other) noexcept {
  if (this != &other) {
    GiveBins(std::move(bins_));
    GiveBins(std::move(carry_));
    bins_ = std::move(other.bins_);
    carry_ = std::move(other.carry_);
    low_ = other.low_, high_ = other.high_, additions_ = other.additions_;
  }
  return *this;
}
TExactSum::~TExactSum() {
  GiveBins(std::move(bins_));
  GiveBins(std::move(carry_));
}

void TExactSum::Widen(int k) {
  const int from = high_ < low_ ? k : std::min(k, low_), to = high_ < low_ ? k : std::max(k, high_);
  for (int i = from; i <= to; ++i) {
    if (i >= low_ && i <= high_) continue;
    for (const int bank : {0, kSecondBank}) {
      bins_[bank + 2 * i] = bins_[bank + 2 * i + 1] = 0;
      if (carry_) carry_[bank + 2 * i] = carry_[bank + 2 * i + 1] = 0;
    }
  }
  low_ = from, high_ = to;
}

void TExactSum::Fold() {
  if (!carry_) {
    carry_ = TakeBins(2 * kSecondBank);
    for (const int bank : {0, kSecondBank})
      std::fill(carry_.get() + bank + 2 * low_, carry_.get() + bank + 2 * high_ + 2, 0);
  }
  for (const int bank : {0, kSecondBank}) {
    for (int i = bank + 2 * low_; i < bank + 2 * high_ + 2; ++i) {
      carry_[i] += bins_[i] >> 64;
      bins_[i] &= ~std::uint64_t{0};
    }
  }
  additions_ = 0;
}

namespace {

// value += size·2^shift.
void AddShifted(mpz_t value, unsigned __int128 size, mp_bitcnt_t shift, bool negative, mpz_t scratch) {
  if (size == 0) return;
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

void TExactSum::ReadBanks(bool first, mpz_t value) const {
  // Power k weighs 2^(k − 2150) = 2^(k − 2)·2^kLowBit; no term lands below 2.
  mpz_set_ui(value, 0);
  mpz_t scratch;
  mpz_init(scratch);
  for (int bank = first ? 0 : kSecondBank; bank <= kSecondBank; bank += kSecondBank) {
    for (int k = low_; k <= high_; ++k) {
      for (int negative = 0; negative < 2; ++negative) {
        const auto shift = static_cast<mp_bitcnt_t>(k - 2);
        const int i = bank + 2 * k + negative;
        AddShifted(value, bins_[i], shift, negative != 0, scratch);
        if (carry_) AddShifted(value, carry_[i], shift + 64, negative != 0, scratch);
      }
    }
  }
  mpz_clear(scratch);
}

void TExactSum::Read(mpz_t value) const { ReadBanks(true, value); }
void TExactSum::ReadSecondBank(mpz_t value) const { ReadBanks(false, value); }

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
