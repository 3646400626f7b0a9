#pragma once
// Leverages h = x̃ᵀ(X̃ᵀX̃)⁺x̃ of rows against a training matrix X̃ (the
// training descriptors with a column of ones), through the singular values of
// the standardised training matrix, so that collinear descriptors work.

#include <cstdint>
#include <vector>

#include "domain/RowMatrix.h"

namespace velmora {

struct TLeverages {
  std::vector<double> leverage;           // one per query row
  std::vector<std::uint8_t> out_of_span;  // 1 where a row leaves the training rows' span
  std::int64_t rank = 0;                  // p′, the rank of X̃
};

// `training` has at least d + 2 rows and `queries` the same columns, neither
// with a missing value. A singular value counts when it exceeds
// max(n, d + 1)·ε·σ_max; a query whose residual of projection onto the
// training rows' span exceeds max(n, d + 1)·ε times its length is out of span.
TLeverages Leverages(const TRowMatrix& training, const TRowMatrix& queries, unsigned threads);

}  // namespace velmora
