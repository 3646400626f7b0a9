#include "domain/Leverage.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "domain/Parallel.h"

namespace velmora {

namespace {

using TMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// Rows begin..end of `matrix` standardised by `scales` (a constant column
// only centred), after a column of ones; row- or column-major.
template <typename TOut = TMatrix>
TOut Standardised(const TRowMatrix& matrix, const TColumnScales& scales, std::size_t begin, std::size_t end) {
  TOut out(static_cast<Eigen::Index>(end - begin), static_cast<Eigen::Index>(matrix.cols + 1));
  for (std::size_t r = begin; r < end; ++r) {
    const auto i = static_cast<Eigen::Index>(r - begin);
    out(i, 0) = 1.0;
    const std::span<const double> row = matrix.Row(r);
    for (std::size_t c = 0; c < matrix.cols; ++c) {
      const double sd = scales.sd[c] > 0 ? scales.sd[c] : 1.0;
      out(i, static_cast<Eigen::Index>(c + 1)) = (row[c] - scales.mean[c]) / sd;
    }
  }
  return out;
}

// The triangular factor R of a Householder QR of `block`, factored in
// place (at most as many rows as it has).
Eigen::MatrixXd TriangleOf(Eigen::MatrixXd block) {
  const Eigen::Index width = block.cols();
  const Eigen::Index height = std::min(block.rows(), width);
  const Eigen::HouseholderQR<Eigen::Ref<Eigen::MatrixXd>> qr(block);
  return block.topRows(height).triangularView<Eigen::Upper>();
}

// R of the standardised training matrix: each thread's block of rows
// factored on its own, their triangles stacked and factored again.
Eigen::MatrixXd TrainingTriangle(const TRowMatrix& training, const TColumnScales& scales, unsigned threads) {
  const std::size_t width = training.cols + 1;
  const unsigned blocks = DomainThreads(threads, training.rows, std::max<std::size_t>(4 * width, 2048));
  std::vector<Eigen::MatrixXd> triangles(blocks);
  InRanges(blocks, blocks, [&](std::size_t first, std::size_t last) {
    for (std::size_t b = first; b < last; ++b) {
      triangles[b] = TriangleOf(Standardised<Eigen::MatrixXd>(training, scales, training.rows * b / blocks,
                                                              training.rows * (b + 1) / blocks));
    }
  });
  if (blocks == 1) return triangles.front();
  Eigen::Index rows = 0;
  for (const Eigen::MatrixXd& t : triangles) rows += t.rows();
  Eigen::MatrixXd stacked(rows, static_cast<Eigen::Index>(width));
  Eigen::Index at = 0;
  for (const Eigen::MatrixXd& t : triangles) {
    stacked.middleRows(at, t.rows()) = t;
    at += t.rows();
  }
  return TriangleOf(std::move(stacked));
}

}  // namespace

TLeverages Leverages(const TRowMatrix& training, const TRowMatrix& queries, unsigned threads) {
  const TColumnScales scales = ScalesOf(training);
  const Eigen::MatrixXd triangle = TrainingTriangle(training, scales, threads);
  const Eigen::JacobiSVD<Eigen::MatrixXd> svd(triangle, Eigen::ComputeFullV);
  const Eigen::VectorXd& sigma = svd.singularValues();
  const double relative =
      static_cast<double>(std::max(training.rows, training.cols + 1)) * std::numeric_limits<double>::epsilon();
  const double tolerance = relative * sigma(0);
  Eigen::Index rank = 0;
  while (rank < sigma.size() && sigma(rank) > tolerance) ++rank;
  const Eigen::MatrixXd basis = svd.matrixV().leftCols(rank);
  const Eigen::MatrixXd scaled = basis * sigma.head(rank).cwiseInverse().asDiagonal();
  const bool full_rank = rank == static_cast<Eigen::Index>(training.cols + 1);

  TLeverages result;
  result.rank = rank;
  result.leverage.resize(queries.rows);
  result.out_of_span.assign(queries.rows, 0);
  const unsigned count = DomainThreads(threads, queries.rows, 1024);
  constexpr std::size_t kBlock = 1024;
  const std::size_t blocks = (queries.rows + kBlock - 1) / kBlock;
  InRanges(blocks, std::min<unsigned>(count, static_cast<unsigned>(std::max<std::size_t>(blocks, 1))),
           [&](std::size_t first, std::size_t last) {
             for (std::size_t b = first; b < last; ++b) {
               const std::size_t begin = b * kBlock, end = std::min(queries.rows, begin + kBlock);
               const TMatrix x = Standardised(queries, scales, begin, end);
               const Eigen::MatrixXd coordinates = x * scaled;
               Eigen::MatrixXd residual;
               if (!full_rank) residual = x - (x * basis) * basis.transpose();
               for (std::size_t r = begin; r < end; ++r) {
                 const auto i = static_cast<Eigen::Index>(r - begin);
                 result.leverage[r] = coordinates.row(i).squaredNorm();
                 if (!full_rank && residual.row(i).norm() > relative * x.row(i).norm()) result.out_of_span[r] = 1;
               }
             }
           });
  return result;
}

}  // namespace velmora
