#pragma once
// The literal Start: the reference reader, the plot stages walking their pen
// paths one line at a time, and the literal statistics stages, in the order
// of the Start sequence.

#include "exact/ExactStatistics.h"

namespace velmora::reference {

void ClearPlot();
void DrawFrame();
void DrawPoint(double x, double y);
// The literal statistics stages, each with its own passes over the window's
// data set: R2 into Edit8 (and r into PearsonR), CCC into Edit10, IIC from
// the columns and PearsonR into Edit12, and (rm2(expr on calc) + rm2(calc on
// expr))·0.5 into Edit11. CCC and each rm2 orientation keep the exact value
// of `exact` where their own lies beyond its tolerance (stats/ExactCheck.h);
// the mean is taken of the two kept.
void ShowR2();
void ShowCCC(const TExactValues& exact);
void ShowIIC();
void ShowRmSquared(const TExactValues& exact);
// The four statistics stages one after another, each with its own passes;
// the exact values that CCC and rm2 are checked against are computed once.
void ShowStatistics();
void Start();

}  // namespace velmora::reference
