#pragma once
// An exact sum of doubles and of products of two doubles: a fixed-point
// accumulator over the whole range that such a sum can reach, read out as a
// GMP integer or rounded to the nearest double.

#include <gmp.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace velmora {

class TExactSum {
 public:
  // The lowest bit a product of two finite doubles can hold (2^-1074 squared).
  static constexpr long kLowBit = -2148;

  // x and both factors must be finite.
  void Add(double x) { AddScaled(x, 0); }
  void AddProduct(double a, double b) {
    // Factors between 2^-480 and 2^480: Dekker's product, exact without
    // overflow or underflow (plain multiplications, which the compiler
    // neither fuses nor reorders here).
    if (InFastRange(a) && InFastRange(b)) {
      const double high = a * b;
      const double a_high = High(a), a_low = a - a_high, b_high = High(b), b_low = b - b_high;
      const double low = ((a_high * b_high - high) + a_high * b_low + a_low * b_high) + a_low * b_low;
      AddScaled(high, 0);
      AddScaled(low, 0);
      return;
    }
    AddWideProduct(a, b);
  }

  // The sum as `value`·2^kLowBit (value already initialised).
  void Read(mpz_t value) const;
  // The double nearest to the sum, ties to even; ±infinity beyond the range.
  double Rounded() const;

 private:
  static bool InFastRange(double x) {
    const std::uint64_t biased = (std::bit_cast<std::uint64_t>(x) >> 52) & 0x7ff;
    return biased - (1023 - 480) <= 2 * 480;  // unsigned: also false below
  }
  // Veltkamp's split: the upper 26 bits of x.
  static double High(double x) {
    const double c = 134217729.0 * x;
    return c - (c - x);
  }
  void AddWideProduct(double a, double b);

  // x·2^shift, where the result's bits all lie at kLowBit or above.
  void AddScaled(double x, long shift) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t biased = (bits >> 52) & 0x7ff;
    // A subnormal's exponent is that of the smallest normal; it has no
    // hidden bit.
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{biased != 0} << 52);
    const long exponent = static_cast<long>(biased + (biased == 0)) - 1075;
    long position = exponent + shift - kLowBit;
    // The value's lowest set bit lies at kLowBit or above, but its mantissa
    // may reach below (0.25·2^-2146 is 2^52 units of 2^-2200): those bits
    // are zero, so drop them rather than index below the first digit.
    std::uint64_t units = mantissa;
    if (position < 0) {
      units >>= std::min<long>(-position, 63);
      position = 0;
    }
    const unsigned __int128 spread = static_cast<unsigned __int128>(units) << (position & 31);
    // Added as ±digit: negate through the sign mask.
    const std::int64_t sign = -static_cast<std::int64_t>(bits >> 63);
    const auto part = [sign](std::uint64_t d) { return (static_cast<std::int64_t>(d) ^ sign) - sign; };
    std::int64_t* digit = digits_.data() + (position >> 5);
    digit[0] += part(static_cast<std::uint64_t>(spread) & 0xffffffffu);
    digit[1] += part(static_cast<std::uint64_t>(spread >> 32) & 0xffffffffu);
    digit[2] += part(static_cast<std::uint64_t>(spread >> 64));
    if (++additions_ == kCarryEvery) Carry();
  }
  void Carry();

  // Digit i weighs 2^(32·i + kLowBit); each holds a signed count of such
  // units, carried into the next digit before it could overflow. Enough
  // digits for 2^32 additions of values below 2^2048.
  static constexpr int kDigits = 137;
  // A digit takes less than 2^32 per addition, so 2^30 additions leave it
  // far inside the int64 range.
  static constexpr std::uint32_t kCarryEvery = 1u << 30;
  std::array<std::int64_t, kDigits> digits_{};
  std::uint32_t additions_ = 0;
};

}  // namespace velmora
