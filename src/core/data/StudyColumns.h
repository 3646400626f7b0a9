#pragma once
// The columns of a study table as read: the observed values, the models'
// predictions and the set labels, a row per record, NaN where a value is
// missing.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct TStudyColumns {
  std::vector<double> expr;
  std::optional<std::string> expr_name;     // none without a header
  std::vector<std::string> model_names;     // the header names, or the column numbers
  std::vector<std::vector<double>> models;  // each as long as expr
  // The set column's name (its number without a header) and each row's
  // label, when there is one.
  std::optional<std::string> set_column;
  std::vector<std::string> labels;
  // The line on which each row's record starts.
  std::vector<std::int64_t> lines;
};

inline bool IsMissing(double value) { return std::isnan(value); }

}  // namespace velmora
