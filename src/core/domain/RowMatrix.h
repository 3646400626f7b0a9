#pragma once
// A dense matrix of doubles stored row by row: the descriptors of the rows
// the domain is judged on, one row per data row.

#include <cstddef>
#include <span>
#include <vector>

namespace velmora {

struct TRowMatrix {
  std::size_t rows = 0, cols = 0;
  std::vector<double> values;  // rows · cols, row-major

  std::span<const double> Row(std::size_t r) const { return {values.data() + r * cols, cols}; }
};

// Each column's mean and sample standard deviation (n − 1); 0 for a column
// that is constant (or of one row).
struct TColumnScales {
  std::vector<double> mean, sd;
};
TColumnScales ScalesOf(const TRowMatrix& matrix);

}  // namespace velmora
