#pragma once
// Puts the module-level data set back to its state at program start.

#include <algorithm>

#include "data/ExprCalcData.h"

namespace velmora::testing {

inline void ResetDataSet() {
  SetCapacity(MaxPoints);
  ExprCalcData.N = 0;
  std::fill(ExprCalcData.Expr.begin(), ExprCalcData.Expr.end(), 0.0);
  std::fill(ExprCalcData.Calc.begin(), ExprCalcData.Calc.end(), 0.0);
  ExprCalcData.FileName.clear();
}

}  // namespace velmora::testing
