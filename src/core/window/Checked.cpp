#include "window/Checked.h"

#include <cfloat>
#include <cmath>

#include "window/Failure.h"

namespace velmora {

Ext Checked(Ext x) {
  if (std::isnan(x)) Fail(kInvalidOperation);
  if (std::isinf(x)) Fail(kOverflow);
  return x;
}

Ext Div(Ext numerator, Ext denominator) {
  if (std::isnan(numerator) || std::isnan(denominator)) Fail(kInvalidOperation);
  if (denominator == 0) Fail(numerator == 0 ? kInvalidOperation : kDivisionByZero);
  if (std::isinf(numerator) && std::isinf(denominator)) Fail(kInvalidOperation);
  return Checked(numerator / denominator);
}

Ext Sqrt(Ext x) {
  if (std::isnan(x) || x < 0) Fail(kInvalidOperation);
  return std::sqrt(x);
}

double Store(Ext x) {
  if (std::isnan(x)) Fail(kInvalidOperation);
  const double stored = static_cast<double>(x);
  if (std::isinf(stored)) Fail(kOverflow);
  return stored;
}

std::int64_t Trunc(Ext x) {
  // 2^63 is exact in long double; the range is [-2^63, 2^63).
  constexpr Ext kLimit = 9223372036854775808.0L;
  if (std::isnan(x) || std::isinf(x)) Fail(kInvalidOperation);
  const Ext t = std::trunc(x);
  if (t >= kLimit || t < -kLimit) Fail(kInvalidOperation);
  return static_cast<std::int64_t>(t);
}

}  // namespace velmora
