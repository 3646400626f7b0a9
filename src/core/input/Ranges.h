#pragma once
// The smallest and largest value of each column: the ranges the plot scales
// its points by.

#include <span>

namespace velmora {

struct TValueRanges {
  double MinExpr = 0.0;
  double MaxExpr = 0.0;
  double MinCalc = 0.0;
  double MaxCalc = 0.0;
};

struct TRange {
  double min;
  double max;
};

// The range of `start` and `values` by strict comparisons: of equal values
// the first one met stays.
TRange RangeOf(double start, std::span<const double> values);

}  // namespace velmora
