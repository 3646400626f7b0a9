#pragma once
// The literal Start: the reference reader, the plot stages walking their pen
// paths one line at a time, and the literal statistics stages, in the order
// of the Start sequence.

namespace velmora::reference {

void ClearPlot();
void DrawFrame();
void DrawPoint(double x, double y);
// The four statistics stages one after another, each with its own passes;
// the exact values that CCC and rm2 are checked against are computed once.
void ShowStatistics();
void Start();

}  // namespace velmora::reference
