// The quantiles the intervals rest on, against values derived apart from the
// code: Student's t in 50 digits by quantiles_expected.py beside this file,
// the normal quantile z(0.975) to 40 digits.

#include "resample/Quantiles.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(Quantiles, StudentAndNormalQuantilesHoldExtendedPrecision) {
  // t(0.975, 39): 2.02269092003676113563... (quantiles_expected.py).
  EXPECT_NEAR(StudentQuantile(0.975L, 39), 2.0226909200367611356318475937L, 1e-17L);
  // Not the neighbouring degree of freedom, nor the normal quantile.
  EXPECT_GT(StudentQuantile(0.975L, 38) - StudentQuantile(0.975L, 39), 1e-3L);
  // z(0.975), which the limits of agreement use instead of the rounded 1.96
  // or 1.959964.
  EXPECT_NEAR(NormalQuantile(0.975L), 1.9599639845400542355245944305L, 1e-18L);
  EXPECT_NEAR(NormalCdf(1.9599639845400542355245944305L), 0.975L, 1e-18L);
}

}  // namespace
}  // namespace velmora
