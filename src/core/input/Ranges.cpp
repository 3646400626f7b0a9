#include "input/Ranges.h"

#include "input/ExprCalcData.h"
#include "results/RunResults.h"
#include "text/ResultTexts.h"
#include "window/DecimalSeparator.h"
#include "window/WindowOps.h"

namespace velmora {

TValueRanges ValueRanges;

TRange RangeOf(double start, std::span<const double> values) {
  TRange range{start, start};
  for (const double value : values) {
    if (value > range.max) range.max = value;
    if (value < range.min) range.min = value;
  }
  return range;
}

void FindRanges() {
  const TRange expr = RangeOf(ExprCalcData.Expr[0], ExprColumn());
  const TRange calc = RangeOf(ExprCalcData.Calc[0], CalcColumn());
  ValueRanges = {expr.min, expr.max, calc.min, calc.max};
  RunResults.min_expr = expr.min;
  RunResults.max_expr = expr.max;
  RunResults.min_calc = calc.min;
  RunResults.max_calc = calc.max;
  Window().ShowInfo(RangeNotice(expr.min, expr.max, calc.min, calc.max, DecimalSeparator()));
}

}  // namespace velmora
