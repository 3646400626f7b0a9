#pragma once
// An exact sum of doubles and of products of two doubles. Each term is an
// integer mantissa times a power of two; the terms are added, as integers,
// into one bin per power, and the bins are combined only when the sum is
// read out (as a GMP integer or the nearest double).

#include <gmp.h>

#include <bit>
#include <cstdint>
#include <memory>

namespace velmora {

class TExactSum {
 public:
  // The lowest bit a product of two finite doubles can hold (2^-1074 squared).
  static constexpr long kLowBit = -2148;

  TExactSum();
  TExactSum(TExactSum&&) noexcept;
  TExactSum& operator=(TExactSum&&) noexcept;
  ~TExactSum();

  // A finite double as mantissa·2^(exponent − 1075), the mantissa below 2^53.
  struct TParts {
    std::uint64_t mantissa;
    int exponent;
    bool negative;
  };
  static TParts PartsOf(double x) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t biased = (bits >> 52) & 0x7ff;
    // A subnormal's exponent is that of the smallest normal; it has no
    // hidden bit.
    return {(bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{biased != 0} << 52),
            static_cast<int>(biased + (biased == 0)), (bits >> 63) != 0};
  }

  // x and both factors must be finite.
  void Add(double x) { Add(PartsOf(x)); }
  void AddProduct(double a, double b) { AddProduct(PartsOf(a), PartsOf(b)); }
  // The same of values already taken apart (when one value enters several
  // sums).
  void Add(const TParts& p) {
    AddToBin(p.exponent + kValueBase, p.negative ? -static_cast<__int128>(p.mantissa) : p.mantissa);
  }
  void AddProduct(const TParts& a, const TParts& b) {
    const __int128 product = static_cast<__int128>(static_cast<unsigned __int128>(a.mantissa) * b.mantissa);
    AddToBin(a.exponent + b.exponent, a.negative != b.negative ? -product : product);
  }

  // For loops that add many terms: the bins of the values with exponents
  // from `low` to `high` (as TParts gives them), or of their products with
  // values of exponents from `other_low` to `other_high`, made ready for up
  // to `terms` additions without checks.
  void PrepareValues(int low, int high, std::uint32_t terms) { Prepare(low + kValueBase, high + kValueBase, terms); }
  void PrepareProducts(int low, int high, int other_low, int other_high, std::uint32_t terms) {
    Prepare(low + other_low, high + other_high, terms);
  }
  void AddPrepared(const TParts& p) {
    bins_[p.exponent + kValueBase] += p.negative ? -static_cast<__int128>(p.mantissa) : p.mantissa;
  }
  void AddProductPrepared(const TParts& a, const TParts& b) {
    const __int128 product = static_cast<__int128>(static_cast<unsigned __int128>(a.mantissa) * b.mantissa);
    bins_[a.exponent + b.exponent] += a.negative != b.negative ? -product : product;
  }

  // The sum as `value`·2^kLowBit (value already initialised).
  void Read(mpz_t value) const;
  // The double nearest to the sum, ties to even; ±infinity beyond the range.
  double Rounded() const;

 private:
  // Bin k weighs 2^(k − 2150): a product of exponents e and f lands in bin
  // e + f (2 and up), a value of exponent e in bin e + 1075.
  static constexpr int kBins = 4096;
  static constexpr int kValueBase = 1075;

  void AddToBin(int k, __int128 term) {
    if (k < low_ || k > high_) Widen(k);
    bins_[k] += term;
    if (++additions_ == kFoldEvery) Fold();
  }
  void Widen(int k);
  void Fold();
  void Prepare(int low, int high, std::uint32_t terms) {
    if (low < low_ || high > high_) Widen(low), Widen(high);
    if (additions_ + terms >= kFoldEvery) Fold();
    additions_ += terms;
  }

  // A term is below 2^106, so 2^20 of them leave a bin that starts below 2^64
  // far inside the int128 range; then each bin's upper part moves to `carry_`.
  static constexpr std::uint32_t kFoldEvery = 1u << 20;
  // Only the bins from low_ to high_ are in use (and set); the others hold
  // whatever the allocation left.
  std::unique_ptr<__int128[]> bins_;
  std::unique_ptr<__int128[]> carry_;  // allocated at the first fold
  int low_ = kBins, high_ = -1;
  std::uint32_t additions_ = 0;
};

}  // namespace velmora
