#include "domain/Domain.h"

#include <cmath>
#include <limits>

#include "domain/Leverage.h"
#include "domain/Residuals.h"

namespace velmora {

namespace {

constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

bool Complete(std::span<const double> row) {
  for (const double v : row) {
    if (std::isnan(v)) return false;
  }
  return true;
}

// The rows of `all` at `rows`.
TRowMatrix RowsOf(const TRowMatrix& all, const std::vector<std::int64_t>& rows) {
  TRowMatrix out{rows.size(), all.cols, {}};
  out.values.reserve(rows.size() * all.cols);
  for (const std::int64_t r : rows) {
    const std::span<const double> row = all.Row(static_cast<std::size_t>(r));
    out.values.insert(out.values.end(), row.begin(), row.end());
  }
  return out;
}

// Leverages and distances from the descriptors, of every row with all of them.
void FromDescriptors(const TDomainInput& input, const TDomainOptions& options, TModelDomain& domain,
                     std::vector<std::uint8_t>& out_of_span) {
  const TRowMatrix& all = *input.descriptors;
  std::vector<std::int64_t> training, queries;
  std::vector<std::int64_t> place(all.rows, -1);  // a row's place in the training matrix
  for (const std::int64_t r : input.training_rows) {
    if (!Complete(all.Row(static_cast<std::size_t>(r)))) continue;
    place[static_cast<std::size_t>(r)] = static_cast<std::int64_t>(training.size());
    training.push_back(r);
  }
  for (std::size_t r = 0; r < all.rows; ++r) {
    if (Complete(all.Row(r))) queries.push_back(static_cast<std::int64_t>(r));
  }
  const std::size_t n = training.size(), d = all.cols;
  if (n < d + 2) {
    const std::string reason = "fewer training rows with every descriptor (" + std::to_string(n) +
                               ") than descriptors + 2 (" + std::to_string(d + 2) + ")";
    if (!input.leverages) domain.leverage_reason = reason;
    domain.distance_reason = reason;
    return;
  }
  // Every row a training row or a query: the matrix itself, not a copy.
  TRowMatrix train_copy, rows_copy;
  if (training.size() != all.rows) train_copy = RowsOf(all, training);
  if (queries.size() != all.rows) rows_copy = RowsOf(all, queries);
  const TRowMatrix& train = training.size() == all.rows ? all : train_copy;
  const TRowMatrix& rows = queries.size() == all.rows ? all : rows_copy;
  if (!input.leverages) {
    const TLeverages leverages = Leverages(train, rows, options.threads);
    domain.parameters = leverages.rank;
    domain.training_rows = static_cast<std::int64_t>(n);
    for (std::size_t i = 0; i < queries.size(); ++i) {
      const auto r = static_cast<std::size_t>(queries[i]);
      domain.leverage[r] = leverages.leverage[i];
      out_of_span[r] = leverages.out_of_span[i];
    }
  }
  // The leverage alone decides: the distances are not computed.
  if (options.rule == TDomainRule::Leverage) {
    domain.distance_reason = "the leverage alone decides the domain";
    return;
  }
  if (n < options.k + 1) {
    domain.distance_reason = "fewer training rows with every descriptor (" + std::to_string(n) + ") than k + 1 (" +
                             std::to_string(options.k + 1) + ")";
    return;
  }
  std::vector<std::int64_t> self(queries.size());
  for (std::size_t i = 0; i < queries.size(); ++i) self[i] = place[static_cast<std::size_t>(queries[i])];
  const std::vector<double> nearest = NearestDistances(train, rows, self, options.k, options.threads);
  std::vector<double> pooled;
  pooled.reserve(n * options.k);
  for (std::size_t i = 0; i < queries.size(); ++i) {
    long double sum = 0;
    for (std::size_t j = 0; j < options.k; ++j) sum += nearest[i * options.k + j];
    domain.distance_to_training[static_cast<std::size_t>(queries[i])] =
        static_cast<double>(sum / static_cast<long double>(options.k));
    if (self[i] >= 0)
      pooled.insert(pooled.end(), nearest.begin() + i * options.k, nearest.begin() + (i + 1) * options.k);
  }
  domain.distance = DistanceThreshold(pooled, options.z);
}

// Given leverages: n is the training rows that have one, p′ the parameters.
void FromGivenLeverages(const TDomainInput& input, const TDomainOptions& options, TModelDomain& domain) {
  domain.leverage = *input.leverages;
  std::int64_t n = 0;
  for (const std::int64_t r : input.training_rows)
    n += std::isnan(domain.leverage[static_cast<std::size_t>(r)]) ? 0 : 1;
  domain.training_rows = n;
  domain.parameters = options.parameters;
}

void LeverageLimit(const TDomainOptions& options, TModelDomain& domain) {
  if (domain.leverage_reason) return;
  if (options.leverage_limit) {
    domain.leverage_limit = options.leverage_limit;
    return;
  }
  if (!domain.parameters) {
    domain.leverage_reason = "no p′ for h* = 3p′/n";
    return;
  }
  const std::int64_t p = *domain.parameters, n = domain.training_rows;
  if (3 * p >= n) {
    domain.leverage_reason = "3p′ = " + std::to_string(3 * p) + " is not below n = " + std::to_string(n);
    return;
  }
  domain.leverage_limit = 3.0 * static_cast<double>(p) / static_cast<double>(n);
}

TInDomain Judge(const TModelDomain& domain, const TDomainOptions& options, std::size_t r, bool out_of_span) {
  const bool by_leverage = options.rule != TDomainRule::Distance && domain.leverage_limit.has_value();
  const bool by_distance = options.rule != TDomainRule::Leverage && domain.distance.has_value();
  if (!by_leverage && !by_distance) return TInDomain::Unknown;
  if (by_leverage && std::isnan(domain.leverage[r])) return TInDomain::Unknown;
  if (by_distance && std::isnan(domain.distance_to_training[r])) return TInDomain::Unknown;
  if (options.rule != TDomainRule::Distance && out_of_span) return TInDomain::Outside;
  if (by_leverage && domain.leverage[r] > *domain.leverage_limit) return TInDomain::Outside;
  if (by_distance && domain.distance_to_training[r] > domain.distance->threshold) return TInDomain::Outside;
  return TInDomain::Inside;
}

}  // namespace

TModelDomain ModelDomain(const TDomainInput& input, const TDomainOptions& options) {
  const std::size_t rows = input.residuals.size();
  TModelDomain domain;
  domain.options = options;
  domain.leverage.assign(rows, kUndefined);
  domain.distance_to_training.assign(rows, kUndefined);
  domain.std_residual.assign(rows, kUndefined);
  domain.outlier.assign(rows, 0);
  std::vector<std::uint8_t> out_of_span(rows, 0);
  if (input.leverages) FromGivenLeverages(input, options, domain);
  if (input.descriptors) {
    FromDescriptors(input, options, domain, out_of_span);
  } else {
    domain.distance_reason = "no descriptors";
  }
  LeverageLimit(options, domain);
  domain.in_domain.resize(rows);
  for (std::size_t r = 0; r < rows; ++r) domain.in_domain[r] = Judge(domain, options, r, out_of_span[r] != 0);

  if (domain.parameters) {
    const TResidualScale scale = ResidualScale(input.training_residuals, *domain.parameters);
    domain.residual_scale = scale.s;
    domain.residual_reason = scale.reason;
  } else {
    domain.residual_reason = "no p′ for s = √(Σe²/(n − p′))";
  }
  if (domain.residual_scale) {
    for (std::size_t r = 0; r < rows; ++r) {
      domain.std_residual[r] = input.residuals[r] / *domain.residual_scale;
      domain.outlier[r] = std::fabs(domain.std_residual[r]) > options.outlier_limit ? 1 : 0;
    }
  }
  return domain;
}

}  // namespace velmora
