// The literal Start sequence, for comparison with the window's fast stages.

#include "ReferenceStart.h"

#include <cstdint>
#include <limits>
#include <span>

#include "DecimalSeparator.h"
#include "FindRanges.h"
#include "ReferenceReader.h"
#include "RunResults.h"
#include "WindowOps.h"
#include "WindowRecord.h"
#include "exact/ExactStatistics.h"
#include "numeric/Checked.h"
#include "numeric/Failure.h"
#include "plot/Canvas.h"
#include "stats/Correlation.h"
#include "stats/ExactCheck.h"
#include "stats/Iic.h"
#include "stats/RmSquared.h"
#include "text/ResultTexts.h"

namespace velmora::reference {

namespace {

constexpr int kLow = 50;
constexpr int kHigh = 300;
constexpr int kUnits = 250;

std::int32_t PlotUnit(double value, double min, double max) {
  const Ext scaled = Div(static_cast<Ext>(value) - min, static_cast<Ext>(max) - min) * kUnits;
  const std::int64_t unit = Trunc(scaled);
  if (unit < std::numeric_limits<std::int32_t>::min() || unit > std::numeric_limits<std::int32_t>::max()) {
    Fail(kInvalidOperation);
  }
  return static_cast<std::int32_t>(unit);
}

}  // namespace

void ClearPlot() {
  RunResults.plot_begun = true;
  TCanvas& canvas = Window().Canvas();
  canvas.SetPenColor(TColor::White);
  canvas.SetPenSolid();
  canvas.MoveTo(50, 300);
  for (int s = kLow; s <= kHigh; ++s) {
    for (int t = kLow; t <= kHigh; ++t) canvas.LineTo(s, 350 - t);
  }
  canvas.SetPenColor(TColor::Black);
  canvas.SetPenSolid();
}

void DrawFrame() {
  Window().SetCaption("Vedovoda zi zarovoruvav");
  TCanvas& canvas = Window().Canvas();
  canvas.SetPenColor(TColor::Black);
  canvas.SetPenSolid();
  canvas.MoveTo(50, 300);
  canvas.LineTo(50, 300);
  canvas.LineTo(50, 50);
  canvas.LineTo(300, 50);
  canvas.LineTo(300, 300);
  canvas.LineTo(50, 300);
  canvas.LineTo(300, 50);
}

void DrawPoint(double x, double y) {
  const std::int32_t u = PlotUnit(x, ValueRanges.MinExpr, ValueRanges.MaxExpr);
  const std::int32_t v = PlotUnit(y, ValueRanges.MinCalc, ValueRanges.MaxCalc);
  TCanvas& canvas = Window().Canvas();
  const auto move = [&](int a, int b) { canvas.MoveTo(u + a + 50, 300 - (v + b)); };
  const auto line = [&](int a, int b) { canvas.LineTo(u + a + 50, 300 - (v + b)); };
  move(-2, -2);
  line(-2, -2);
  line(-2, +2);
  line(+2, +2);
  line(+2, -2);
  line(-2, -2);
  move(-1, -1);
  line(-1, -1);
  line(-1, +1);
  line(+1, +1);
  line(+1, -1);
  line(-1, -1);
  line(+1, +1);
}

void ShowR2() {
  const TR2Result result = R2(ExprColumn(), CalcColumn());
  PearsonR = result.r;
  RunResults.r = result.r;
  RunResults.r2 = Store(result.r2);
  Window().SetResultText(TResultField::Edit8, R2Text(result.r, DecimalSeparator()));
}

void ShowCCC(const TExactValues& exact) {
  const double ccc = CheckedAgainstExact(CCC(ExprColumn(), CalcColumn()), exact.ccc);
  RunResults.ccc = ccc;
  Window().SetResultText(TResultField::Edit10, CCCText(ccc, DecimalSeparator()));
}

void ShowIIC() {
  const double iic = IIC(ExprColumn(), CalcColumn(), PearsonR);
  RunResults.iic = iic;
  Window().SetResultText(TResultField::Edit12, IICText(iic, DecimalSeparator()));
}

void ShowRmSquared(const TExactValues& exact) {
  const double expr_on_calc = CheckedAgainstExact(RmSquared(ExprColumn(), CalcColumn()), exact.rm2_expr_on_calc);
  const double calc_on_expr = CheckedAgainstExact(RmSquared(CalcColumn(), ExprColumn()), exact.rm2_calc_on_expr);
  const Ext mean = MeanOfBoth(expr_on_calc, calc_on_expr);
  RunResults.rm2_expr_on_calc = expr_on_calc;
  RunResults.rm2_calc_on_expr = calc_on_expr;
  RunResults.rm2 = Store(mean);
  Window().SetResultText(TResultField::Edit11, RmSquaredText(expr_on_calc, calc_on_expr, DecimalSeparator()));
}

void ShowStatistics() {
  ShowR2();
  // The exact values CCC and rm2 are checked against, once for both.
  const TExactValues exact = ExactStatistics(ExprColumn(), CalcColumn());
  ShowCCC(exact);
  ShowIIC();
  ShowRmSquared(exact);
}

void Start() {
  ClearRunResults();
  reference::LoadData();
  FindRanges();
  ClearPlot();
  DrawFrame();
  const std::span<const double> expr = ExprColumn();
  const std::span<const double> calc = CalcColumn();
  for (std::size_t i = 0; i < expr.size(); ++i) DrawPoint(expr[i], calc[i]);
  ShowStatistics();
}

}  // namespace velmora::reference
