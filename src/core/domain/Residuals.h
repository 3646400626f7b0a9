#pragma once
// Standardised residuals e/s, e = calc − expr, with s = √(Σe²/(n − p′)) over
// the model's training residuals: the cross-validated ones when the study
// has them, else the fitted ones.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velmora {

struct TResidualScale {
  std::optional<double> s;
  std::optional<std::string> reason;  // why s is undefined
};

// s of the training residuals `training` (no missing value) and p′
// parameters.
TResidualScale ResidualScale(std::span<const double> training, std::int64_t parameters);

}  // namespace velmora
