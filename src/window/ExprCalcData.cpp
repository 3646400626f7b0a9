#include "ExprCalcData.h"

#include <algorithm>

#include "WindowRecord.h"

namespace velmora {

namespace {

std::int32_t InitialSize(std::int32_t capacity) { return std::max<std::int32_t>(1, std::min(capacity, MaxPoints)); }

std::span<const double> FirstN(const std::vector<double>& column) {
  const auto n = static_cast<std::size_t>(std::max<std::int32_t>(0, ExprCalcData.N));
  return std::span<const double>(column).first(std::min(n, column.size()));
}

}  // namespace

TExprCalcData EmptyDataSet(std::int32_t capacity) {
  TExprCalcData data;
  data.Expr.assign(static_cast<std::size_t>(InitialSize(capacity)), 0.0);
  data.Calc.assign(static_cast<std::size_t>(InitialSize(capacity)), 0.0);
  return data;
}

void SetCapacity(std::int32_t pairs) {
  WindowRecord.capacity = std::max<std::int32_t>(1, pairs);
  EnsureRoom(InitialSize(WindowRecord.capacity));
}

std::int32_t Capacity() { return WindowRecord.capacity; }

void ClearDataSet() { ExprCalcData = EmptyDataSet(WindowRecord.capacity); }

void EnsureRoom(std::int32_t pairs) {
  const auto size = static_cast<std::size_t>(std::max<std::int32_t>(0, pairs));
  if (ExprCalcData.Expr.size() < size) ExprCalcData.Expr.resize(size, 0.0);
  if (ExprCalcData.Calc.size() < size) ExprCalcData.Calc.resize(size, 0.0);
}

std::span<const double> ExprColumn() { return FirstN(ExprCalcData.Expr); }
std::span<const double> CalcColumn() { return FirstN(ExprCalcData.Calc); }

}  // namespace velmora
