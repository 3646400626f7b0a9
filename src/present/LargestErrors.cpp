#include "LargestErrors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::present {

std::vector<TPageError> LargestErrors(const TStudyColumns& columns, const TStudyCell& cell, std::size_t count) {
  if (cell.model_index >= columns.models.size()) return {};
  const std::vector<double>& calc = columns.models[cell.model_index];
  std::vector<TPageError> errors;
  errors.reserve(cell.rows.size());
  for (const std::int64_t at : cell.rows) {
    const auto row = static_cast<std::size_t>(at);
    if (row >= columns.expr.size() || row >= calc.size()) continue;
    TPageError error;
    error.row = at + 1;
    error.expr = columns.expr[row];
    error.calc = calc[row];
    error.residual = error.calc - error.expr;  // one rounding of the exact difference
    if (row < columns.lines.size()) error.line = columns.lines[row];
    if (row < columns.ids.size()) error.id = columns.ids[row];
    errors.push_back(std::move(error));
  }
  // A difference beyond the doubles (NaN from infinities) sorts first.
  const auto size = [](const TPageError& e) {
    return std::isnan(e.residual) ? std::numeric_limits<double>::infinity() : std::fabs(e.residual);
  };
  std::stable_sort(errors.begin(), errors.end(),
                   [&](const TPageError& a, const TPageError& b) { return size(a) > size(b); });
  if (errors.size() > count) errors.resize(count);
  return errors;
}

}  // namespace velmora::present
