#pragma once
// R2, the square of Pearson's correlation coefficient, and CCC, the
// concordance correlation coefficient, of the expr and calc columns.

#include <optional>
#include <span>

#include "numeric/Checked.h"

namespace velmora {

struct TR2Result {
  double r;        // Pearson's r, stored as a double
  long double r2;  // r·r from the stored r
};

// The raw-sum form of r: the numerator N·SAB − SA·SB and DA = N·SAA − SA·SA,
// DB = N·SBB − SB·SB in extended precision, from sums stored as doubles after
// every addition (which fail when a sum leaves the double range).
struct TRawSums {
  Ext numerator, da, db;
};
TRawSums RawSums(std::span<const double> expr, std::span<const double> calc);
// The same from the stored sums of N pairs.
TRawSums RawSumsOf(Ext n, double sa, double sb, double saa, double sbb, double sab);
// Whether numerator / sqrt(DA·DB), stored as a double, would succeed.
bool RawRDefined(const TRawSums& sums);
// numerator / sqrt(DA·DB) stored as a double, failing as its operations fail.
double RawR(const TRawSums& sums);
double RawR(std::span<const double> expr, std::span<const double> calc);

// The centred form of r, in extended precision throughout: Sxy / sqrt(Sxx·Syy)
// about the means, with the corrected two-pass sums, stored as a double.
// Empty when there is nothing to correlate: no pairs or a constant column.
std::optional<double> CentredR(std::span<const double> expr, std::span<const double> calc);
// Its final step from the extended sums about the extended means (the
// deviations' own sums da, db and their products), for columns that vary.
std::optional<double> CentredROf(Ext n, Ext da, Ext db, Ext sxx, Ext syy, Ext sxy);

// Beyond this distance from the centred r the raw-sum r has lost its digits
// to cancellation.
inline constexpr Ext kRawRTolerance = 1e-9L;

// The r the R2 stage keeps: the raw-sum r bit for bit where it is defined and
// within the tolerance of the centred r, else the centred r. With nothing to
// correlate the raw form's outcome stands, failure included.
double ChosenR(const TRawSums& sums, const std::optional<double>& centred);

// Both columns hold the same number of values; their size is the count N.
TR2Result R2(std::span<const double> expr, std::span<const double> calc);
double CCC(std::span<const double> expr, std::span<const double> calc);
// CCC's final step from the stored means and the stored sums about them.
double CCCOf(Ext n, double mean_a, double mean_b, double sxx, double syy, double sxy);

}  // namespace velmora
