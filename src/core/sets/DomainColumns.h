#pragma once
// The columns the applicability domain reads: --descriptors (for every model,
// or per model as MODEL=COLS) and --leverage (MODEL=COL, or one column for
// every model), resolved on a table's header names.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct TDomainColumns {
  std::vector<std::size_t> columns;  // 0-based header positions, each once, in the order first asked
  // Each model's descriptors and its leverage column, as indices into `columns`.
  std::vector<std::vector<std::size_t>> descriptors;
  std::vector<std::optional<std::size_t>> leverage;
  std::optional<std::string> problem;
};

// Each --descriptors value is a header name, a comma-separated list of them,
// a column number from 1 or a pattern, optionally after `MODEL=` (split at
// the last `=`); a model with values of its own uses those alone. Each
// --leverage value is a column, optionally after `MODEL=`. A column in
// `excluded` (expr, calc, set and id), a name or pattern that matches nothing
// or a MODEL that is none of `models` is a problem.
TDomainColumns ResolveDomainColumns(const std::vector<std::string>& headers, const std::vector<std::string>& models,
                                    const std::vector<std::string>& descriptors,
                                    const std::vector<std::string>& leverage, const std::vector<std::size_t>& excluded);

}  // namespace velmora
