#include "FindRanges.h"

#include "DecimalSeparator.h"
#include "WindowOps.h"
#include "WindowRecord.h"
#include "input/Ranges.h"
#include "text/ResultTexts.h"

namespace velmora {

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
