#pragma once
// R2, the square of Pearson's correlation coefficient, and CCC, the
// concordance correlation coefficient, of the expr and calc columns.

#include <span>

namespace velmora {

// The correlation coefficient the last successful R2 stage computed; the IIC
// stage of the same run reads it. 0.0 before the first run.
extern double PearsonR;

struct TR2Result {
  double r;        // Pearson's r, stored as a double
  long double r2;  // r·r from the stored r
};

// Both columns hold the same number of values; their size is the count N.
TR2Result R2(std::span<const double> expr, std::span<const double> calc);
double CCC(std::span<const double> expr, std::span<const double> calc);

// Stages: R2 into Edit8 (and r into PearsonR), CCC into Edit10.
void ShowR2();
void ShowCCC();

}  // namespace velmora
