#include "domain/Distance.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>

#include "domain/Parallel.h"

namespace velmora {

namespace {

using TMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// The varying columns of `matrix` standardised by `scales`.
TMatrix Standardised(const TRowMatrix& matrix, const TColumnScales& scales, const std::vector<std::size_t>& kept) {
  TMatrix out(static_cast<Eigen::Index>(matrix.rows), static_cast<Eigen::Index>(kept.size()));
  for (std::size_t r = 0; r < matrix.rows; ++r) {
    const std::span<const double> row = matrix.Row(r);
    for (std::size_t j = 0; j < kept.size(); ++j) {
      const std::size_t c = kept[j];
      out(static_cast<Eigen::Index>(r), static_cast<Eigen::Index>(j)) = (row[c] - scales.mean[c]) / scales.sd[c];
    }
  }
  return out;
}

double DirectDistance(const TMatrix& a, Eigen::Index i, const TMatrix& b, Eigen::Index j) {
  double sum = 0;
  for (Eigen::Index c = 0; c < a.cols(); ++c) {
    const double d = a(i, c) - b(j, c);
    sum += d * d;
  }
  return std::sqrt(sum);
}

}  // namespace

std::vector<double> NearestDistances(const TRowMatrix& training, const TRowMatrix& queries,
                                     const std::vector<std::int64_t>& self, std::size_t k, unsigned threads) {
  const TColumnScales scales = ScalesOf(training);
  std::vector<std::size_t> kept;
  for (std::size_t c = 0; c < training.cols; ++c) {
    if (scales.sd[c] > 0) kept.push_back(c);
  }
  const TMatrix t = Standardised(training, scales, kept);
  const TMatrix q = Standardised(queries, scales, kept);
  const Eigen::VectorXd t_norms = t.rowwise().squaredNorm();
  const double t_largest = t_norms.size() > 0 ? t_norms.maxCoeff() : 0.0;
  // The product's squared distances are off by a few ε of the norms: every
  // training row within that margin of the k-th is measured directly.
  const double margin_factor = 8.0 * static_cast<double>(kept.size() + 1) * std::numeric_limits<double>::epsilon();
  std::vector<double> out(queries.rows * k);
  constexpr std::size_t kBlock = 256;
  const std::size_t blocks = (queries.rows + kBlock - 1) / kBlock;
  const unsigned count = DomainThreads(threads, blocks, 1);
  InRanges(blocks, count, [&](std::size_t first, std::size_t last) {
    std::vector<double> best(k), exact;
    TMatrix dots;
    for (std::size_t b = first; b < last; ++b) {
      const std::size_t begin = b * kBlock, end = std::min(queries.rows, begin + kBlock);
      const auto rows = static_cast<Eigen::Index>(end - begin);
      dots.noalias() = q.middleRows(static_cast<Eigen::Index>(begin), rows) * t.transpose();
      for (std::size_t r = begin; r < end; ++r) {
        const auto i = static_cast<Eigen::Index>(r - begin);
        const double q_norm = q.row(static_cast<Eigen::Index>(r)).squaredNorm();
        const auto approx = [&](Eigen::Index j) { return q_norm + t_norms(j) - 2.0 * dots(i, j); };
        // The k smallest of the product's squared distances, kept sorted.
        std::size_t held = 0;
        for (Eigen::Index j = 0; j < t.rows(); ++j) {
          if (self[r] == j) continue;
          const double value = approx(j);
          if (held == k && value >= best[k - 1]) continue;
          std::size_t at = held < k ? held++ : k - 1;
          while (at > 0 && best[at - 1] > value) {
            best[at] = best[at - 1];
            --at;
          }
          best[at] = value;
        }
        // Every training row within the margin of the k-th, measured directly.
        const double limit = best[k - 1] + margin_factor * (q_norm + t_largest);
        exact.clear();
        for (Eigen::Index j = 0; j < t.rows(); ++j) {
          if (self[r] != j && approx(j) <= limit)
            exact.push_back(DirectDistance(q, static_cast<Eigen::Index>(r), t, j));
        }
        std::partial_sort(exact.begin(), exact.begin() + static_cast<std::ptrdiff_t>(k), exact.end());
        std::copy(exact.begin(), exact.begin() + static_cast<std::ptrdiff_t>(k),
                  out.begin() + static_cast<std::ptrdiff_t>(r * k));
      }
    }
  });
  return out;
}

TDistanceThreshold DistanceThreshold(const std::vector<double>& pooled, double z) {
  TDistanceThreshold result;
  long double sum = 0;
  for (const double d : pooled) sum += d;
  const auto n = static_cast<long double>(pooled.size());
  const long double mean = sum / n;
  long double squares = 0;
  for (const double d : pooled) squares += (d - mean) * (d - mean);
  result.mean = static_cast<double>(mean);
  result.sd = pooled.size() > 1 ? static_cast<double>(std::sqrt(squares / (n - 1))) : 0.0;
  result.threshold = result.mean + z * result.sd;
  return result;
}

}  // namespace velmora
