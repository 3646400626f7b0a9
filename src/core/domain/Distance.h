#pragma once
// The distance of rows to the training set: descriptors standardised by the
// training rows' mean and sample standard deviation (constant columns left
// out), each row's k nearest training rows chosen through a matrix product
// and their Euclidean distances then computed directly.

#include <cstdint>
#include <vector>

#include "domain/RowMatrix.h"

namespace velmora {

// Each query's k smallest distances to the training rows, ascending (row i
// holds [i·k, i·k + k)); a query whose `self` is a training row's index
// leaves that row out (−1: none). Needs k + 1 training rows and no missing
// value.
std::vector<double> NearestDistances(const TRowMatrix& training, const TRowMatrix& queries,
                                     const std::vector<std::int64_t>& self, std::size_t k, unsigned threads);

// The threshold D = μ + Zσ of the pooled distances (mean and sample
// standard deviation).
struct TDistanceThreshold {
  double mean = 0, sd = 0, threshold = 0;
};
TDistanceThreshold DistanceThreshold(const std::vector<double>& pooled, double z);

}  // namespace velmora
