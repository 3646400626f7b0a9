#pragma once
// The columns a read takes from a table's or a sheet's header names (or, with
// no header, by number), with the same rules and messages for every reader:
// expr and calc (or a study's models), the identifier and the set column.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/ReadOptions.h"
#include "input/TableFormat.h"

namespace velmora {

inline constexpr std::size_t kNoColumn = std::numeric_limits<std::size_t>::max();

// What a study read asks for besides the table options (whose expr column it
// needs; their calc column is not read): the --calc values, each a header
// name, a comma-separated list or a pattern (column numbers without a
// header), and the set column.
struct TStudyTableRequest {
  std::vector<std::string> calc;
  std::optional<TColumnRef> set;
  // The --cv values: the models' cross-validated predictions (sets/CvColumns.h).
  std::vector<std::string> cv = {};
  // The applicability domain's --descriptors and --leverage values (see
  // ResolveDomainColumns).
  std::vector<std::string> descriptors = {}, leverage = {};
};

// 0-based column positions, kNoColumn where a column is not read.
struct TColumnChoice {
  std::size_t expr = kNoColumn, calc = kNoColumn, id = kNoColumn, set = kNoColumn;
  std::vector<std::size_t> models;  // a study's, in the order asked
  // With --cv, the cross-validated columns follow the models in `models`:
  // each model's place there, if it has one (as long as the models).
  std::vector<std::optional<std::size_t>> cv_of_model;
  // The domain's columns, read as the last `domain_count` of `models`, and
  // each model's descriptors and leverage column among them.
  std::size_t domain_count = 0;
  std::vector<std::vector<std::size_t>> model_descriptors;
  std::vector<std::optional<std::size_t>> model_leverage;
  std::optional<std::string> problem;
};

// Chooses the columns of `options` (and of `study`, for a study read) among
// `names`, the header's names, or by number when `names` is null (no
// header). `noun` is what the messages call the input: "table" or "sheet".
// A plain read of a header of more than two columns must name its columns.
TColumnChoice ChooseColumns(const std::vector<std::string>* names, const TChoiceOptions& options,
                            const TStudyTableRequest* study, std::string_view noun);

// The header's names as the messages list them: "ID, pIC50, \"\"".
std::string ColumnList(const std::vector<std::string>& names);

// "column pIC50", or "column 3" without a header or a name.
std::string ColumnLabel(const std::vector<std::string>& names, std::size_t index);

}  // namespace velmora
