#include "Start.h"

#include "data/ExprCalcData.h"
#include "data/LoadData.h"
#include "data/Ranges.h"
#include "plot/Plot.h"
#include "results/RunResults.h"
#include "stats/Correlation.h"
#include "stats/Statistics.h"

namespace velmora {

void Start() {
  ClearRunResults();
  LoadData();
  FindRanges();
  ClearPlot();
  DrawFrame();
  const std::span<const double> expr = ExprColumn();
  const std::span<const double> calc = CalcColumn();
  DrawPoints(expr, calc);
  // ShowR2, ShowCCC, ShowIIC and ShowRmSquared, fused.
  ShowStatistics();
}

void ResetAnalysis() {
  ClearDataSet();
  ValueRanges = TValueRanges{};
  PearsonR = 0.0;
  ClearRunResults();
}

}  // namespace velmora
