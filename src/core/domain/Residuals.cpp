#include "domain/Residuals.h"

#include <cmath>

namespace velmora {

TResidualScale ResidualScale(std::span<const double> training, std::int64_t parameters) {
  if (training.empty()) return {std::nullopt, "no training rows with an expr and a calc value"};
  const auto n = static_cast<std::int64_t>(training.size());
  if (n <= parameters) {
    return {std::nullopt, "n − p′ = " + std::to_string(n) + " − " + std::to_string(parameters) + " is not positive"};
  }
  long double squares = 0;
  for (const double e : training) squares += static_cast<long double>(e) * e;
  if (squares == 0) return {std::nullopt, "every training residual is 0"};
  return {static_cast<double>(std::sqrt(squares / static_cast<long double>(n - parameters))), std::nullopt};
}

}  // namespace velmora
