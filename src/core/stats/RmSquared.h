#pragma once
// The averaged rm2 metric: r²·(1 − sqrt(|r² − r0²|)), where r0² belongs to
// the regression line through the origin, averaged over both orientations.

#include <span>

namespace velmora {

// rm2 of p regressed on q through the origin. Both columns hold the same
// number of values.
double RmSquared(std::span<const double> p, std::span<const double> q);

// Its final steps, in the order the stage takes them: r² from the stored
// centred sums S1 = Σ dq·dp, S2 = Σ dq², S3 = Σ dp²; r0² from the residual
// sum SE about the line through the origin and SF about the mean; then rm2.
double SquaredCorrelationOf(double s1, double s2, double s3);
double OriginDeterminationOf(double se, double sf);
double RmSquaredOf(double r2, double r02);

}  // namespace velmora
