#pragma once
// The exact sums over a data set from which every exact value is formed, and
// their scaling to integers of one scale.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

#include "exact/BigNumbers.h"

namespace velmora {

// Over the pairs (x, y) = (expr, calc): n, Σx, Σy, Σx², Σy², Σxy, Σ|x − y|,
// each exact, as read from TExactSum (value·2^TExactSum::kLowBit), and the
// count of pairs with y > x.
struct TPairSums {
  TBigInt n, x, y, xx, yy, xy, abs;
  std::int64_t above = 0;
};

// False (and the sums unset) when a value is not finite. Both columns hold the
// same number of values.
bool PairSumsOf(std::span<const double> expr, std::span<const double> calc, TPairSums& sums);
// The same summed in `parts` pieces of consecutive pairs, side by side (the
// sums do not depend on how the pairs are split), and the pieces the one
// above takes for `count` pairs: one for each 2^19, up to one per core.
bool PairSumsOf(std::span<const double> expr, std::span<const double> calc, TPairSums& sums, std::size_t parts);
std::size_t PairSumParts(std::size_t count);

// Over one column: n, Σv, Σv².
struct TColumnSums {
  TBigInt n, v, vv;
};
bool ColumnSumsOf(std::span<const double> values, TColumnSums& sums);

// One finite double as value·2^TExactSum::kLowBit.
void ReadExactly(double x, mpz_t out);

// Turns sums read as value·2^kLowBit, each a sum of values (degree 1) or of
// products of two values (degree 2), into integers of one scale: a sum of
// values times 2^s, of products times 2^(2s), with the smallest s that makes
// all of them integers. Every formula of such sums that is homogeneous in the
// values then keeps its value; returns s.
long ToCommonScale(std::initializer_list<std::pair<mpz_ptr, int>> sums);

}  // namespace velmora
