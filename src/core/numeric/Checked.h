#pragma once
// Checked extended-precision arithmetic. Expressions are evaluated in
// long double (the x87 extended type on x86-64); the operations that can fail
// are checked before their result is kept, and raise the failure of the
// floating-point rules instead:
//   invalid operation  0/0, sqrt of a negative number, truncating NaN, an
//                      infinity or a value outside the signed 64-bit range
//   division by zero   a non-zero number divided by zero
//   overflow           a result beyond the extended range, or a value beyond
//                      the double range stored into a double
// They are inline: the statistics call them several times per pair.

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "numeric/Failure.h"

// The rules round each step as the x87 extended type does; a long double of
// another width would give other digits.
static_assert(LDBL_MANT_DIG == 64,
              "Velmora's exact rules need x87 extended precision: long double must be the 80-bit type with a 64-bit "
              "significand (x86 or x86-64 with GCC or Clang)");

namespace velmora {

using Ext = long double;

[[noreturn]] void FailInvalidOperation();
[[noreturn]] void FailDivisionByZero();
[[noreturn]] void FailOverflow();

// Checks a result that is neither a division nor a square root (products and
// sums cannot fail on finite doubles, but a result is checked where one can).
inline Ext Checked(Ext x) {
  if (std::isnan(x)) [[unlikely]]
    FailInvalidOperation();
  if (std::isinf(x)) [[unlikely]]
    FailOverflow();
  return x;
}

inline Ext Div(Ext numerator, Ext denominator) {
  if (std::isnan(numerator) || std::isnan(denominator)) [[unlikely]]
    FailInvalidOperation();
  if (denominator == 0) [[unlikely]] {
    if (numerator == 0) FailInvalidOperation();
    FailDivisionByZero();
  }
  if (std::isinf(numerator) && std::isinf(denominator)) [[unlikely]]
    FailInvalidOperation();
  return Checked(numerator / denominator);
}

inline Ext Sqrt(Ext x) {
  if (std::isnan(x) || x < 0) [[unlikely]]
    FailInvalidOperation();
  return std::sqrt(x);
}

// Rounds to a double where a value is stored.
inline double Store(Ext x) {
  if (std::isnan(x)) [[unlikely]]
    FailInvalidOperation();
  const double stored = static_cast<double>(x);
  if (std::isinf(stored)) [[unlikely]]
    FailOverflow();
  return stored;
}

// Truncates toward zero to a signed 64-bit integer.
inline std::int64_t Trunc(Ext x) {
  // 2^63 is exact in long double; the range is [-2^63, 2^63). The
  // conversion itself truncates toward zero.
  constexpr Ext kLimit = 9223372036854775808.0L;
  if (!(x > -kLimit - 1 && x < kLimit)) [[unlikely]]
    FailInvalidOperation();
  return static_cast<std::int64_t>(x);
}

// Adds x to a running double sum in extended precision and stores the sum.
inline double Accumulate(double sum, Ext x) { return Store(static_cast<Ext>(sum) + x); }

}  // namespace velmora
