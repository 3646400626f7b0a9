#pragma once
// One model's applicability domain over every row of a study: leverage and
// its warning limit h* = 3p′/n, the mean distance to the k nearest training
// rows and its threshold D = μ + Zσ, the standardised residuals, and which
// rows lie inside, outside or in no known place.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/Distance.h"
#include "domain/RowMatrix.h"

namespace velmora {

enum class TDomainRule { Leverage, Distance, Both };

struct TDomainOptions {
  TDomainRule rule = TDomainRule::Both;
  std::optional<double> leverage_limit;    // h*, else 3p′/n
  std::size_t k = 5;                       // the neighbours of the distance
  double z = 0.5;                          // D = μ + Zσ
  double outlier_limit = 3;                // |e/s| above it: a response outlier
  std::optional<std::int64_t> parameters;  // p′ of given leverages
  unsigned threads = 0;                    // 0: every core
};

// One model's rows: descriptors (every row of the study, NaN where missing)
// and/or leverages given per row; the training rows; each row's residual.
struct TDomainInput {
  const TRowMatrix* descriptors = nullptr;
  const std::vector<double>* leverages = nullptr;
  std::vector<std::int64_t> training_rows;
  std::vector<double> residuals;           // calc − expr per row, NaN without both
  std::vector<double> training_residuals;  // the residuals that give s
};

enum class TInDomain : std::int8_t { Unknown = -1, Outside = 0, Inside = 1 };

struct TModelDomain {
  TDomainOptions options;                  // as the domain was judged
  std::int64_t training_rows = 0;          // n of h*
  std::optional<std::int64_t> parameters;  // p′
  std::optional<double> leverage_limit;    // h*, where the leverage decides
  std::optional<std::string> leverage_reason;
  std::optional<TDistanceThreshold> distance;  // where the distance decides
  std::optional<std::string> distance_reason;
  std::optional<double> residual_scale;  // s
  std::optional<std::string> residual_reason;
  std::vector<double> leverage, distance_to_training, std_residual;  // per row, NaN: undefined
  std::vector<TInDomain> in_domain;
  std::vector<std::uint8_t> outlier;
};

TModelDomain ModelDomain(const TDomainInput& input, const TDomainOptions& options);

}  // namespace velmora
