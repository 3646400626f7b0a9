#pragma once
// The check of a CCC or rm2 value from the window's rule against its exact
// value: where the rule has lost digits (sums that cancel or underflow), the
// stage keeps the exact value instead.

#include <algorithm>
#include <cmath>
#include <optional>

#include "numeric/Checked.h"

namespace velmora {

// Beyond this distance from the exact value (relative to it above a
// magnitude of 1) the rule's value has lost digits that its text can show.
inline constexpr Ext kExactTolerance = 1e-9L;

// The rule's value bit for bit where it lies within the tolerance of the
// exact value or the exact value is unknown (undefined, or beyond the double
// range); else the exact value.
inline double CheckedAgainstExact(double value, const std::optional<double>& exact) {
  if (!exact || !std::isfinite(*exact)) return value;
  const Ext scale = std::max<Ext>(1, std::fabs(static_cast<Ext>(*exact)));
  return std::fabs(static_cast<Ext>(value) - *exact) > kExactTolerance * scale ? *exact : value;
}

}  // namespace velmora
