#include "input/ColumnBuilder.h"

#include <cmath>
#include <utility>

#include "input/PairCountLimit.h"

namespace velmora {

namespace {

std::optional<std::string> NameOf(const std::vector<std::string>* names, std::size_t index) {
  if (names == nullptr || index >= names->size()) return std::nullopt;
  return (*names)[index];
}

}  // namespace

TColumnBuilder::TColumnBuilder(const TChoiceOptions& choice, std::int32_t max_pairs, bool study)
    : choice_(choice), max_pairs_(max_pairs), study_(study) {}

void TColumnBuilder::Choose(const TColumnChoice& choice, const std::vector<std::string>* names,
                            std::size_t slot_limit) {
  has_id_ = choice.id != kNoColumn;
  has_set_ = choice.set != kNoColumn;
  expr_name_ = NameOf(names, choice.expr);
  calc_name_ = NameOf(names, choice.calc);
  if (!study_) return;
  const auto name = [names](std::size_t index) {
    return names != nullptr ? (*names)[index] : std::to_string(index + 1);
  };
  if (has_set_) study_columns_.set_column = name(choice.set);
  if (names != nullptr) study_columns_.expr_name = (*names)[choice.expr];
  for (const std::size_t index : choice.models) {
    study_columns_.model_names.push_back(name(index));
    study_columns_.models.emplace_back();
    if (index >= slot_limit) continue;
    if (index >= slot_of_column_.size()) slot_of_column_.resize(index + 1, -1);
    slot_of_column_[index] = static_cast<int>(study_columns_.models.size() - 1);
  }
  study_models_.resize(study_columns_.models.size());
  cv_of_model_ = choice.cv_of_model;
  domain_count_ = choice.domain_count;
  study_columns_.model_descriptors = choice.model_descriptors;
  study_columns_.model_leverage = choice.model_leverage;
  ClearRow();
}

void TColumnBuilder::ClearRow() {
  row_.expr = row_.calc = std::numeric_limits<double>::quiet_NaN();
  row_.models.assign(study_columns_.models.size(), std::numeric_limits<double>::quiet_NaN());
  row_.id.clear();
  row_.set.clear();
}

void TColumnBuilder::EndRow(std::int64_t line) {
  if (study_) {
    AddStudyRow(line);
  } else {
    AddPair(line);
  }
  ClearRow();
}

void TColumnBuilder::AddPair(std::int64_t line) {
  if (std::isnan(row_.expr) || (choice_.calc_needed && std::isnan(row_.calc))) {
    ++skipped_;
    return;
  }
  if (kept_ < max_pairs_) {
    expr_.Append(row_.expr);
    if (choice_.calc_needed) calc_.Append(row_.calc);
    if (choice_.keep_lines) lines_.push_back(line);
    if (has_id_) ids_.push_back(row_.id);
  }
  ++kept_;
}

void TColumnBuilder::AddStudyRow(std::int64_t line) {
  if (kept_ < max_pairs_) {
    study_expr_.Append(row_.expr);
    for (std::size_t k = 0; k < row_.models.size(); ++k) study_models_[k].Append(row_.models[k]);
    if (has_set_) AddLabel(study_columns_, row_.set);
    if (has_id_) study_columns_.ids.push_back(row_.id);
    study_lines_.Append(line);
  }
  ++kept_;
}

std::optional<std::string> TColumnBuilder::EndProblem() const {
  if (kept_ == 0 && skipped_ > 0) {
    // Rows, but none to analyse: said as such, not as the failure of
    // statistics over no pairs.
    return std::string(choice_.calc_needed ? kNoCompleteRows : "no rows with an expr value.");
  }
  if (kept_ > max_pairs_) return TooManyPairsMessage(kept_, max_pairs_);
  return std::nullopt;
}

TTableColumns TColumnBuilder::TakeColumns() {
  TTableColumns columns;
  columns.expr = Taken(expr_);
  columns.calc = Taken(calc_);
  columns.expr_name = std::move(expr_name_);
  columns.calc_name = std::move(calc_name_);
  columns.skipped = skipped_;
  columns.lines = std::move(lines_);
  columns.ids = std::move(ids_);
  return columns;
}

// The cross-validated columns, read after the models, moved to their own
// list.
void TColumnBuilder::SplitCv() {
  if (cv_of_model_.empty()) return;
  const std::size_t models = cv_of_model_.size();
  study_columns_.cv.resize(models);
  study_columns_.cv_names.resize(models);
  for (std::size_t m = 0; m < models; ++m) {
    if (!cv_of_model_[m]) continue;
    study_columns_.cv[m] = std::move(study_columns_.models[*cv_of_model_[m]]);
    study_columns_.cv_names[m] = study_columns_.model_names[*cv_of_model_[m]];
  }
  study_columns_.models.resize(models);
  study_columns_.model_names.resize(models);
}

TStudyColumns TColumnBuilder::TakeStudy() {
  study_columns_.expr = Taken(study_expr_);
  for (std::size_t k = 0; k < study_models_.size(); ++k) study_columns_.models[k] = Taken(study_models_[k]);
  study_columns_.lines = Taken(study_lines_);
  // The domain's columns were read as models: moved to their own place.
  const std::size_t models = study_columns_.models.size() - domain_count_;
  for (std::size_t k = models; k < study_columns_.models.size(); ++k) {
    study_columns_.domain_names.push_back(std::move(study_columns_.model_names[k]));
    study_columns_.domain_values.push_back(std::move(study_columns_.models[k]));
  }
  study_columns_.model_names.resize(models);
  study_columns_.models.resize(models);
  SplitCv();
  return std::move(study_columns_);
}

}  // namespace velmora
