#include "Start.h"

#include "DecimalSeparator.h"
#include "FindRanges.h"
#include "LoadData.h"
#include "PlotStages.h"
#include "WindowOps.h"
#include "WindowRecord.h"
#include "analysis/Statistics.h"
#include "numeric/Failure.h"
#include "text/ResultTexts.h"

namespace velmora {

void ShowStatistics() {
  const TStatisticsOutcome outcome = AnalyseStatistics(ExprColumn(), CalcColumn());
  const TStatValues& values = outcome.values;
  const char separator = DecimalSeparator();
  // Each stage's text before the next stage, as the stages run in turn.
  if (values.r) {
    PearsonR = *values.r;
    RunResults.r = values.r;
    RunResults.r2 = values.r2;
    Window().SetResultText(TResultField::Edit8, R2Text(*values.r, separator));
  }
  if (values.ccc) {
    RunResults.ccc = values.ccc;
    Window().SetResultText(TResultField::Edit10, CCCText(*values.ccc, separator));
  }
  if (values.iic) {
    RunResults.iic = values.iic;
    Window().SetResultText(TResultField::Edit12, IICText(*values.iic, separator));
  }
  if (values.rm2) {
    RunResults.rm2_expr_on_calc = values.rm2_expr_on_calc;
    RunResults.rm2_calc_on_expr = values.rm2_calc_on_expr;
    RunResults.rm2 = values.rm2;
    Window().SetResultText(TResultField::Edit11,
                           RmSquaredText(*values.rm2_expr_on_calc, *values.rm2_calc_on_expr, separator));
  }
  if (outcome.failure) Fail(outcome.failure->message);
}

void Start() {
  ClearRunResults();
  LoadData();
  FindRanges();
  ClearPlot();
  DrawFrame();
  const std::span<const double> expr = ExprColumn();
  const std::span<const double> calc = CalcColumn();
  DrawPoints(expr, calc);
  ShowStatistics();
}

}  // namespace velmora
