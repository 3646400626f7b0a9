#pragma once
// The window's data set: the count announced by the file and the two columns.
// Elements from N on keep whatever an earlier, longer file left there.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora {

// The window's capacity in pairs.
inline constexpr std::int32_t MaxPoints = 1000;

struct TExprCalcData {
  std::int32_t N = 0;
  std::vector<double> Expr;
  std::vector<double> Calc;
  std::string FileName;
};

// No pairs, no file name, and columns of min(capacity, MaxPoints) zeros (at
// least one element each).
TExprCalcData EmptyDataSet(std::int32_t capacity);

// The most pairs a file may announce; set once where the program starts.
// The window keeps MaxPoints; a test or a benchmark may raise it. The
// columns hold min(capacity, MaxPoints) elements from the start and grow
// (keeping their contents) only when a larger file is read.
void SetCapacity(std::int32_t pairs);
std::int32_t Capacity();
// Puts the data set back to its state at program start: no pairs, the
// columns at their first size and all zero, no file name.
void ClearDataSet();

// Makes room for the first `pairs` elements of both columns.
void EnsureRoom(std::int32_t pairs);

// The first N elements of each column (empty when N <= 0).
std::span<const double> ExprColumn();
std::span<const double> CalcColumn();

}  // namespace velmora
