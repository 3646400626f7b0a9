#include "domain/RowMatrix.h"

#include <cmath>

namespace velmora {

TColumnScales ScalesOf(const TRowMatrix& matrix) {
  TColumnScales scales{std::vector<double>(matrix.cols, 0.0), std::vector<double>(matrix.cols, 0.0)};
  if (matrix.rows == 0) return scales;
  // Two passes in extended precision: the mean, then the squares about it.
  std::vector<long double> sum(matrix.cols, 0.0L);
  for (std::size_t r = 0; r < matrix.rows; ++r) {
    const std::span<const double> row = matrix.Row(r);
    for (std::size_t c = 0; c < matrix.cols; ++c) sum[c] += row[c];
  }
  const auto n = static_cast<long double>(matrix.rows);
  for (std::size_t c = 0; c < matrix.cols; ++c) scales.mean[c] = static_cast<double>(sum[c] / n);
  std::vector<long double> squares(matrix.cols, 0.0L);
  std::vector<bool> varies(matrix.cols, false);
  for (std::size_t r = 0; r < matrix.rows; ++r) {
    const std::span<const double> row = matrix.Row(r);
    for (std::size_t c = 0; c < matrix.cols; ++c) {
      const long double d = static_cast<long double>(row[c]) - scales.mean[c];
      squares[c] += d * d;
      if (row[c] != matrix.values[c]) varies[c] = true;
    }
  }
  if (matrix.rows < 2) return scales;
  for (std::size_t c = 0; c < matrix.cols; ++c) {
    // A column whose values are all equal is constant, whatever its rounded mean.
    if (varies[c]) scales.sd[c] = static_cast<double>(std::sqrt(squares[c] / (n - 1)));
  }
  return scales;
}

}  // namespace velmora
