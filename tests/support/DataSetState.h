#pragma once
// The module-level data set in the tests: back to its state at program start,
// filled with given pairs, and read back as pairs.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "WindowRecord.h"

namespace velmora::support {

// (expr, calc) in data-set order.
using Pairs = std::vector<std::pair<double, double>>;

inline void ResetDataSet() {
  SetCapacity(MaxPoints);
  ExprCalcData.N = 0;
  // The window's columns: MaxPoints zeros, also after a larger file.
  ExprCalcData.Expr.assign(MaxPoints, 0.0);
  ExprCalcData.Calc.assign(MaxPoints, 0.0);
  ExprCalcData.FileName.clear();
}

// A fresh data set holding `pairs` first and announcing `count` of them.
inline void SetDataSet(std::int32_t count, const Pairs& pairs) {
  ResetDataSet();
  EnsureRoom(static_cast<std::int32_t>(pairs.size()));
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    ExprCalcData.Expr[i] = pairs[i].first;
    ExprCalcData.Calc[i] = pairs[i].second;
  }
  ExprCalcData.N = count;
}

// A fresh data set of exactly `pairs`.
inline void SetDataSet(const Pairs& pairs) { SetDataSet(static_cast<std::int32_t>(pairs.size()), pairs); }

// The first `count` elements of both columns, whatever N says.
inline Pairs StoredPairs(std::size_t count) {
  Pairs pairs;
  for (std::size_t i = 0; i < count; ++i) pairs.emplace_back(ExprCalcData.Expr[i], ExprCalcData.Calc[i]);
  return pairs;
}

}  // namespace velmora::support
