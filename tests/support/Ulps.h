#pragma once
// How far apart two doubles are, in doubles: the tests' measure of "within an
// ulp" of an exact value.

#include <cstdint>
#include <cstring>
#include <limits>

namespace velmora::support {

// How many doubles lie between a and b (0 for the same value; 0 and −0 are
// one apart).
inline std::int64_t UlpsApart(double a, double b) {
  const auto ordered = [](double x) {
    std::int64_t i = 0;
    std::memcpy(&i, &x, sizeof i);
    return i < 0 ? std::numeric_limits<std::int64_t>::min() - i : i;
  };
  const std::int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}

}  // namespace velmora::support
