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

#include <cstdint>

namespace velmora {

using Ext = long double;

Ext Div(Ext numerator, Ext denominator);
Ext Sqrt(Ext x);
// Rounds to a double where a value is stored.
double Store(Ext x);
// Truncates toward zero to a signed 64-bit integer.
std::int64_t Trunc(Ext x);
// Checks a result that is neither a division nor a square root (products and
// sums cannot fail on finite doubles, but a result is checked where one can).
Ext Checked(Ext x);

// Adds x to a running double sum in extended precision and stores the sum.
inline double Accumulate(double sum, Ext x) { return Store(static_cast<Ext>(sum) + x); }

}  // namespace velmora
