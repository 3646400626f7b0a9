#pragma once
// Gathers the rows of a table or a sheet, as each reader ends them, into the
// columns a read gives: the expr and calc pairs (a row without both is
// skipped) or a study's columns (every row, NaN where a value is missing).

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "input/ColumnChoice.h"
#include "input/GrowingColumn.h"
#include "input/ReadOptions.h"
#include "input/StudyColumns.h"
#include "input/TableReader.h"

namespace velmora {

// A row's values as its cells gave them: NaN for a missing or absent value.
struct TRowValues {
  double expr = std::numeric_limits<double>::quiet_NaN();
  double calc = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> models;  // by model slot
  std::string id, set;         // the trimmed texts, when those columns are read
};

class TColumnBuilder {
 public:
  // A study read when `study`; more than `max_pairs` rows are counted, not
  // kept.
  TColumnBuilder(const TChoiceOptions& choice, std::int32_t max_pairs, bool study);

  // The columns chosen among `names` (null without a header). A model whose
  // index is `slot_limit` or more has a column but no slot: no cell reaches
  // it.
  void Choose(const TColumnChoice& choice, const std::vector<std::string>* names, std::size_t slot_limit = kNoColumn);
  // The model slot of the column at `index`, or −1.
  int SlotOf(std::size_t index) const { return index < slot_of_column_.size() ? slot_of_column_[index] : -1; }

  // The row being read; EndRow adds it as it stands and starts the next.
  TRowValues& Row() { return row_; }
  void ClearRow();
  void EndRow(std::int64_t line);

  std::int64_t Kept() const { return kept_; }
  std::int64_t Skipped() const { return skipped_; }
  // Once every row is in: no rows to analyse, or more than max_pairs.
  std::optional<std::string> EndProblem() const;

  TTableColumns TakeColumns();
  TStudyColumns TakeStudy();

 private:
  void AddPair(std::int64_t line);
  void AddStudyRow(std::int64_t line);
  void SplitCv();

  const TChoiceOptions& choice_;
  const std::int32_t max_pairs_;
  const bool study_;
  bool has_id_ = false;
  bool has_set_ = false;
  std::vector<int> slot_of_column_;                      // a study's model slot of each column, or −1
  std::vector<std::optional<std::size_t>> cv_of_model_;  // the choice's: cross-validated slots after the models
  TRowValues row_;
  std::int64_t kept_ = 0;
  std::int64_t skipped_ = 0;
  std::optional<std::string> expr_name_, calc_name_;
  TGrowingColumn expr_, calc_;
  std::vector<std::int64_t> lines_;  // with keep_lines
  std::vector<std::string> ids_;     // with an id column
  TStudyColumns study_columns_;
  TGrowingColumn study_expr_;
  std::vector<TGrowingColumn> study_models_;
  TGrowingColumnOf<std::int64_t> study_lines_;
  std::size_t domain_count_ = 0;  // the last of the models' slots are the domain's columns
};

}  // namespace velmora
