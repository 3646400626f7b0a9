#include "input/Ranges.h"

namespace velmora {

TRange RangeOf(double start, std::span<const double> values) {
  TRange range{start, start};
  for (const double value : values) {
    if (value > range.max) range.max = value;
    if (value < range.min) range.min = value;
  }
  return range;
}

}  // namespace velmora
