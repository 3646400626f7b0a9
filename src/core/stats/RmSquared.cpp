#include "stats/RmSquared.h"

#include <cmath>
#include <cstddef>

#include "numeric/Checked.h"

namespace velmora {

namespace {

double Mean(std::span<const double> column) {
  double sum = 0;
  for (const double x : column) sum = Accumulate(sum, x);
  return Store(Div(sum, static_cast<Ext>(column.size())));
}

// The slope of p on q through the origin: sum(p·q) / sum(q²). The sum of p²
// belongs to the same pass; no formula reads it, but like every stored sum it
// fails when it leaves the double range.
double OriginSlope(std::span<const double> p, std::span<const double> q) {
  double spq = 0, sqq = 0, spp = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    spq = Accumulate(spq, static_cast<Ext>(p[i]) * q[i]);
    sqq = Accumulate(sqq, static_cast<Ext>(q[i]) * q[i]);
    spp = Accumulate(spp, static_cast<Ext>(p[i]) * p[i]);
  }
  return Store(Div(spq, sqq));
}

// The squared correlation coefficient from the centred sums.
double SquaredCorrelation(std::span<const double> p, std::span<const double> q, double mean_p, double mean_q) {
  double s1 = 0, s2 = 0, s3 = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const double dq = Store(static_cast<Ext>(q[i]) - mean_q);
    const double dp = Store(static_cast<Ext>(p[i]) - mean_p);
    s1 = Accumulate(s1, static_cast<Ext>(dq) * dp);
    s2 = Accumulate(s2, static_cast<Ext>(dq) * dq);
    s3 = Accumulate(s3, static_cast<Ext>(dp) * dp);
  }
  return SquaredCorrelationOf(s1, s2, s3);
}

// r0²: 1 − (residual sum of squares about the line through the origin) /
// (sum of squares about the mean). The prediction k·q[i] is stored as a double.
double OriginDetermination(std::span<const double> p, std::span<const double> q, double slope, double mean_p) {
  double se = 0, sf = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const double predicted = Store(static_cast<Ext>(slope) * q[i]);
    const Ext e = static_cast<Ext>(p[i]) - predicted;
    const Ext f = static_cast<Ext>(p[i]) - mean_p;
    se = Accumulate(se, e * e);
    sf = Accumulate(sf, f * f);
  }
  return OriginDeterminationOf(se, sf);
}

}  // namespace

double SquaredCorrelationOf(double s1, double s2, double s3) {
  const Ext r = Div(s1, Sqrt(static_cast<Ext>(s2) * s3));
  return Store(r * r);
}

double OriginDeterminationOf(double se, double sf) { return Store(1 - Div(se, sf)); }

double RmSquaredOf(double r2, double r02) {
  // The absolute value keeps the root defined when r0² exceeds r².
  return Store(r2 * (1 - Sqrt(std::fabs(static_cast<Ext>(r2) - r02))));
}

double RmSquared(std::span<const double> p, std::span<const double> q) {
  const double mean_p = Mean(p);
  const double mean_q = Mean(q);
  const double slope = OriginSlope(p, q);
  const double r2 = SquaredCorrelation(p, q, mean_p, mean_q);
  const double r02 = OriginDetermination(p, q, slope, mean_p);
  return RmSquaredOf(r2, r02);
}

}  // namespace velmora
