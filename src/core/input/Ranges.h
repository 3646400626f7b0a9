#pragma once
// The second stage of a Start run: the smallest and largest value of each
// column, kept for the plot and shown in a notice.

#include <span>

namespace velmora {

struct TValueRanges {
  double MinExpr = 0.0;
  double MaxExpr = 0.0;
  double MinCalc = 0.0;
  double MaxCalc = 0.0;
};

extern TValueRanges ValueRanges;

struct TRange {
  double min;
  double max;
};

// The range of `start` and `values` by strict comparisons: of equal values
// the first one met stays.
TRange RangeOf(double start, std::span<const double> values);

// Fills ValueRanges from the data set, starting from element 0 of each column
// even when the file announced no pairs, and shows the notice.
void FindRanges();

}  // namespace velmora
