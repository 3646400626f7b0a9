#pragma once
// The texts of a run as the window shows them: the count label, the range
// notice and the four result texts. Each label is defined here once; the
// window's stages, the companion and the figure all take their texts from
// these functions.

#include <cstdint>
#include <string>

namespace velmora {

std::string CountText(std::int32_t n);

// The one-line range notice, numbers with 3 decimals.
std::string RangeNotice(double min_expr, double max_expr, double min_calc, double max_calc, char separator);

// Label and number with 4 decimals. R2 is r·r in extended precision from the
// stored r; the rm2 text shows the mean of both orientations, evaluated in
// extended precision.
std::string R2Text(double r, char separator);
std::string CCCText(double ccc, char separator);
std::string IICText(double iic, char separator);
std::string RmSquaredText(double expr_on_calc, double calc_on_expr, char separator);

// The mean of the two rm2 orientations as the rm2 text and the stored value
// take it: (a + b)·0.5 in extended precision.
long double MeanOfBoth(double expr_on_calc, double calc_on_expr);

}  // namespace velmora
