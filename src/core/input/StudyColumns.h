#pragma once
// The columns of a study table as read: the observed values, the models'
// predictions and the set labels, a row per record, NaN where a value is
// missing.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct TStudyColumns {
  std::vector<double> expr;
  std::optional<std::string> expr_name;     // none without a header
  std::vector<std::string> model_names;     // the header names, or the column numbers
  std::vector<std::vector<double>> models;  // each as long as expr
  // With --cv: per model, its cross-validated predictions (as long as expr),
  // or empty for a model without them; empty without --cv.
  std::vector<std::vector<double>> cv;
  std::vector<std::string> cv_names;  // per model: that column's name, or empty
  // The set column's name (its number without a header), its distinct
  // labels as written in the order they first appear, and each row's label
  // as an index into them, when there is one.
  std::optional<std::string> set_column;
  std::vector<std::string> set_labels;
  std::vector<std::uint32_t> label_of_row;
  // The line on which each row's record starts.
  std::vector<std::int64_t> lines;
  // With an id column, each row's text there (trimmed, maybe empty).
  std::vector<std::string> ids;
  // With --descriptors or --leverage: the columns the domain reads (by
  // name, NaN where missing), each model's descriptors and its leverage
  // column as indices into them.
  std::vector<std::string> domain_names;
  std::vector<std::vector<double>> domain_values;
  std::vector<std::vector<std::size_t>> model_descriptors;
  std::vector<std::optional<std::size_t>> model_leverage;
};

inline bool IsMissing(double value) { return std::isnan(value); }

// Why a model (on a set) gives no values: none of its rows holds both.
inline constexpr const char* kNoCompleteRows = "no rows with both an expr and a calc value.";

// Appends a row's label to `columns`.
void AddLabel(TStudyColumns& columns, std::string_view label);

}  // namespace velmora
