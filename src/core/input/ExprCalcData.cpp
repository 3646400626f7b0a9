/*
 * Keeps the one shared pair set, whose Expr and Calc columns start as zeros sized to the capacity
 * clamped to 1..MaxPoints. EnsureRoom only grows a column, never shrinks it. ExprColumn and
 * CalcColumn expose just the first N entries, with N taken from the shared set.
 */
#include "input/ExprCalcData.h"

#include <algorithm>

namespace velmora {

namespace {
std::int32_t capacity = MaxPoints;

std::int32_t InitialSize() { return std::max<std::int32_t>(1, std::min(capacity, MaxPoints)); }

TExprCalcData MakeDataSet() {
  TExprCalcData data;
  data.Expr.assign(static_cast<std::size_t>(InitialSize()), 0.0);
  data.Calc.assign(static_cast<std::size_t>(InitialSize()), 0.0);
  return data;
}

std::span<const double> FirstN(const std::vector<double>& column) {
  const auto n = static_cast<std::size_t>(std::max<std::int32_t>(0, ExprCalcData.N));
  // A negative N gives an empty span, and an N past the column's length stops at that length.
  return std::span<const double>(column).first(std::min(n, column.size()));
}
}  // namespace

TExprCalcData ExprCalcData = MakeDataSet();

void SetCapacity(std::int32_t pairs) {
  // A count below 1 becomes 1; raising it grows the columns at once, up to MaxPoints, while
  // lowering it keeps their current size.
  capacity = std::max<std::int32_t>(1, pairs);
  EnsureRoom(InitialSize());
}

std::int32_t Capacity() { return capacity; }

// Replaces the set with freshly zeroed columns at the current capacity, dropping any earlier
// growth.
void ClearDataSet() { ExprCalcData = MakeDataSet(); }

std::string TooManyPairsMessage(std::int64_t count, std::int32_t most) {
  return "The file holds " + std::to_string(count) + " pairs; at most " + std::to_string(most) + " can be read";
}

void EnsureRoom(std::int32_t pairs) {
  const auto size = static_cast<std::size_t>(std::max<std::int32_t>(0, pairs));
  if (ExprCalcData.Expr.size() < size) ExprCalcData.Expr.resize(size, 0.0);
  if (ExprCalcData.Calc.size() < size) ExprCalcData.Calc.resize(size, 0.0);
}

std::span<const double> ExprColumn() { return FirstN(ExprCalcData.Expr); }
std::span<const double> CalcColumn() { return FirstN(ExprCalcData.Calc); }

}  // namespace velmora
