#pragma once
// The columns of the models' cross-validated (out-of-fold) predictions that
// --cv names: a list paired with the models in order, MODEL=COL pairs, or a
// pattern whose `*` stands for the text the model's --calc pattern matched.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct TCvColumns {
  // Per model (in the models' order): its cross-validated column, if any.
  std::vector<std::optional<std::size_t>> of_model;
  std::optional<std::string> problem;
};

// Resolves each of `asked` on `headers` for the models at `models` (header
// positions) that the --calc values `calc` chose. A value holding `=` pairs
// the model before its last `=` with the column after it; a value with a
// `*` is a pattern, the `*` replaced by what the `*` of the model's --calc
// pattern matched; else a header name or a comma-separated list of names,
// taken with the lists of other values in order, one per model. A model
// paired twice, a column that is a model or in `excluded` (the expr, set and
// id columns) or taken twice, a list of another length than the models, a
// pattern that pairs no model and a pair naming no model are problems.
TCvColumns ResolveCvColumns(const std::vector<std::string>& headers, const std::vector<std::string>& calc,
                            const std::vector<std::size_t>& models, const std::vector<std::string>& asked,
                            const std::vector<std::size_t>& excluded);

}  // namespace velmora
