// The applicability domain: leverages, distances to the training set, their
// limits and the standardised residuals, against derive_domain.py (exact
// fractions, numpy's pinv and a brute-force distance loop).

#include "domain/Domain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "domain/Distance.h"
#include "domain/Leverage.h"
#include "domain/Residuals.h"

namespace velmora {
namespace {

struct TDomainCase {
  std::size_t n, d, k;
  std::int64_t rank;
  std::vector<double> training, rows, leverage, distance;
  double mu, sigma;
};

#include "domain_expected.inc"

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

TRowMatrix Matrix(std::size_t cols, std::vector<double> values) {
  return {values.size() / cols, cols, std::move(values)};
}

// The queries start with the training rows, which leave themselves out.
std::vector<std::int64_t> SelfOf(const TDomainCase& c) {
  std::vector<std::int64_t> self(c.rows.size() / c.d, -1);
  for (std::size_t i = 0; i < c.n; ++i) self[i] = static_cast<std::int64_t>(i);
  return self;
}

class DomainCases : public testing::TestWithParam<const TDomainCase*> {};

TEST_P(DomainCases, LeveragesAndRankAsTheDerivation) {
  const TDomainCase& c = *GetParam();
  for (const unsigned threads : {1u, 3u}) {
    const TLeverages got = Leverages(Matrix(c.d, c.training), Matrix(c.d, c.rows), threads);
    EXPECT_EQ(got.rank, c.rank);
    ASSERT_EQ(got.leverage.size(), c.leverage.size());
    for (std::size_t i = 0; i < c.leverage.size(); ++i) {
      EXPECT_NEAR(got.leverage[i], c.leverage[i], 1e-9) << "row " << i;
      EXPECT_EQ(got.out_of_span[i], 0) << "row " << i;
    }
  }
}

TEST_P(DomainCases, MeanDistancesAndThresholdAsTheBruteForceLoop) {
  const TDomainCase& c = *GetParam();
  const std::vector<double> nearest = NearestDistances(Matrix(c.d, c.training), Matrix(c.d, c.rows), SelfOf(c), c.k, 2);
  std::vector<double> pooled;
  for (std::size_t i = 0; i < c.distance.size(); ++i) {
    double sum = 0;
    for (std::size_t j = 0; j < c.k; ++j) sum += nearest[i * c.k + j];
    EXPECT_NEAR(sum / static_cast<double>(c.k), c.distance[i], 1e-12 * c.distance[i]) << "row " << i;
    if (i < c.n) pooled.insert(pooled.end(), nearest.begin() + i * c.k, nearest.begin() + (i + 1) * c.k);
  }
  const TDistanceThreshold threshold = DistanceThreshold(pooled, 0.5);
  EXPECT_NEAR(threshold.mean, c.mu, 1e-12 * c.mu);
  EXPECT_NEAR(threshold.sd, c.sigma, 1e-11 * c.sigma);
  EXPECT_NEAR(threshold.threshold, c.mu + 0.5 * c.sigma, 1e-12 * c.mu);
}

INSTANTIATE_TEST_SUITE_P(Derived, DomainCases, testing::Values(&kWellConditioned, &kCollinear, &kScaled));

// A descriptor constant in training spans nothing: a row with another value
// there leaves the span whatever its leverage; one with the same value stays.
TEST(Leverages, ARowOutsideTheTrainingSpanIsMarked) {
  std::vector<double> training;
  for (int i = 0; i < 8; ++i) training.insert(training.end(), {double(i), double(i * i % 5), 2.0});
  const TRowMatrix rows = Matrix(3, {3.0, 1.0, 2.0, 3.0, 1.0, 2.5});
  const TLeverages got = Leverages(Matrix(3, training), rows, 1);
  EXPECT_EQ(got.rank, 3);
  EXPECT_EQ(got.out_of_span, (std::vector<std::uint8_t>{0, 1}));
}

// Twelve training rows and two test rows of two descriptors; the second test
// row is far away; the last row lacks a descriptor.
struct TSmallStudy {
  TRowMatrix descriptors;
  TDomainInput input;
};

TSmallStudy SmallStudy() {
  TSmallStudy s;
  std::vector<double> values;
  for (int i = 0; i < 12; ++i) values.insert(values.end(), {double(i % 4), double(i / 4)});
  values.insert(values.end(), {1.5, 1.0, 40.0, 30.0, 1.0, kMissing});
  s.descriptors = Matrix(2, values);
  for (std::int64_t r = 0; r < 12; ++r) s.input.training_rows.push_back(r);
  for (int i = 0; i < 15; ++i) s.input.residuals.push_back(i % 3 == 0 ? 0.5 : -0.25);
  s.input.residuals[13] = 4.0;
  for (std::int64_t r = 0; r < 12; ++r) s.input.training_residuals.push_back(s.input.residuals[r]);
  return s;
}

TEST(ModelDomain, InsideOutsideAndUnknownWithTheLimits) {
  TSmallStudy s = SmallStudy();
  s.input.descriptors = &s.descriptors;
  TDomainOptions options;
  options.k = 3;
  const TModelDomain domain = ModelDomain(s.input, options);
  ASSERT_EQ(domain.parameters, 3);
  // h* = 3p′/n = 9/12.
  ASSERT_TRUE(domain.leverage_limit);
  EXPECT_DOUBLE_EQ(*domain.leverage_limit, 0.75);
  ASSERT_TRUE(domain.distance);
  EXPECT_EQ(domain.in_domain[12], TInDomain::Inside);
  EXPECT_EQ(domain.in_domain[13], TInDomain::Outside);
  EXPECT_EQ(domain.in_domain[14], TInDomain::Unknown);
  EXPECT_TRUE(std::isnan(domain.leverage[14]));
  EXPECT_TRUE(std::isnan(domain.distance_to_training[14]));
  // s over the 12 training residuals (4 of 0.5, 8 of −0.25): Σe² = 1.5, n − p′ = 9.
  ASSERT_TRUE(domain.residual_scale);
  EXPECT_NEAR(*domain.residual_scale, std::sqrt(1.5 / 9), 1e-15);
  EXPECT_NEAR(domain.std_residual[13], 4.0 / std::sqrt(1.5 / 9), 1e-13);
  EXPECT_EQ(domain.outlier[13], 1);
  EXPECT_EQ(domain.outlier[12], 0);
  // The leverage alone: the far row's leverage is well above h*.
  options.rule = TDomainRule::Leverage;
  const TModelDomain by_leverage = ModelDomain(s.input, options);
  EXPECT_EQ(by_leverage.in_domain[13], TInDomain::Outside);
  EXPECT_FALSE(by_leverage.distance);  // not computed
  EXPECT_TRUE(std::isnan(by_leverage.distance_to_training[12]));
  options.leverage_limit = 1e9;
  EXPECT_EQ(ModelDomain(s.input, options).in_domain[13], TInDomain::Inside);
}

TEST(ModelDomain, UndefinedOrNotApplicableWithReasons) {
  TSmallStudy s = SmallStudy();
  s.input.descriptors = &s.descriptors;
  TDomainOptions options;
  // 3 training rows of 2 descriptors: fewer than d + 2 = 4.
  s.input.training_rows = {0, 1, 2};
  s.input.training_residuals = {0.5, -0.25, -0.25};
  TModelDomain domain = ModelDomain(s.input, options);
  EXPECT_TRUE(domain.leverage_reason && domain.distance_reason);
  EXPECT_FALSE(domain.leverage_limit || domain.distance);
  EXPECT_EQ(domain.in_domain[12], TInDomain::Unknown);
  // 8 training rows, rank 3: 3p′ = 9 ≥ n, so only the distance decides (k = 5).
  s.input.training_rows = {0, 1, 2, 3, 4, 5, 6, 7};
  domain = ModelDomain(s.input, options);
  ASSERT_TRUE(domain.leverage_reason);
  EXPECT_EQ(*domain.leverage_reason, "3p′ = 9 is not below n = 8");
  ASSERT_TRUE(domain.distance);
  EXPECT_NE(domain.in_domain[12], TInDomain::Unknown);
  EXPECT_FALSE(domain.residual_scale);  // no training residuals were given
}

TEST(ModelDomain, GivenLeveragesWithTheirParameters) {
  TSmallStudy s = SmallStudy();
  std::vector<double> leverages(15, 0.1);
  leverages[13] = 0.9;
  leverages[14] = kMissing;
  s.input.leverages = &leverages;
  TDomainOptions options;
  options.parameters = 2;
  const TModelDomain domain = ModelDomain(s.input, options);
  EXPECT_DOUBLE_EQ(*domain.leverage_limit, 0.5);  // 3·2/12
  EXPECT_EQ(domain.in_domain[12], TInDomain::Inside);
  EXPECT_EQ(domain.in_domain[13], TInDomain::Outside);
  EXPECT_EQ(domain.in_domain[14], TInDomain::Unknown);
  EXPECT_NEAR(*domain.residual_scale, std::sqrt(1.5 / 10), 1e-15);
}

TEST(ResidualScale, OverTheTrainingResidualsWithTheirReasons) {
  const std::vector<double> e{0.5, -1.25, 2.0, -0.75, 0.25, 1.5, -2.5, 0.125};
  EXPECT_NEAR(*ResidualScale(e, 3).s, kResidualScale, 1e-15 * kResidualScale);
  EXPECT_TRUE(ResidualScale(e, 8).reason);
  EXPECT_TRUE(ResidualScale({}, 1).reason);
  const std::vector<double> zeros(4, 0.0);
  EXPECT_TRUE(ResidualScale(zeros, 1).reason);
}

}  // namespace
}  // namespace velmora
