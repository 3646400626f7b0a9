// A study: every model on every set, the test sets' reports against the
// training rows' observed values. Expected values by hand.

#include "study/Study.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace velmora {
namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

TStudyColumns Table() {
  TStudyColumns c;
  c.expr = {1, 2, 3, 4, 5, 6, 7};
  c.model_names = {"pred_A", "pred_B"};
  c.models = {{1, 2, 4, 4, 5, 7, 7}, {1, 3, 3, kMissing, 5, 6, 8}};
  c.set_column = "Set";
  for (const char* label : {"Training", "train", "TRAINING", "Test", "test", " Test", "Validation"}) AddLabel(c, label);
  return c;
}

TEST(RunStudy, EachModelOnEachSetWithTheTrainingRowsForTheTestReports) {
  TStudyRequest request;
  request.report = true;
  const TStudy study = RunStudy(Table(), request);
  ASSERT_FALSE(study.problem) << *study.problem;
  ASSERT_EQ(study.cells.size(), 6u);  // 2 models × training, test, validation
  const TStudyCell& a_test = study.cells[1];
  EXPECT_EQ(a_test.model, "pred_A");
  EXPECT_EQ(a_test.set, "test");
  EXPECT_EQ(a_test.role, TSetRole::Test);
  EXPECT_EQ(a_test.rows, (std::vector<std::int64_t>{3, 4, 5}));
  EXPECT_EQ(a_test.agreement.n, 3);
  // Test rows y = 4, 5, 6 against 4, 5, 7: SSE = 1. Training mean 2:
  // Σ(y − 2)² = 29, so Q²F1 = 28/29; about the test mean Σ(y − 5)² = 2,
  // Q²F2 = 1/2.
  ASSERT_TRUE(a_test.report);
  EXPECT_DOUBLE_EQ(*a_test.report->q2_f1.value, 28.0 / 29.0);
  EXPECT_EQ(*a_test.report->q2_f2.value, 0.5);
  // The training set's own report has no training set.
  EXPECT_EQ(study.cells[0].set, "training");
  EXPECT_EQ(study.cells[0].report->q2_f1.why, TUndefined::NoTraining);
  // pred_B lacks row 3: skipped in its test set only.
  const TStudyCell& b_test = study.cells[4];
  EXPECT_EQ(b_test.model, "pred_B");
  EXPECT_EQ(b_test.skipped, 1);
  EXPECT_EQ(b_test.rows, (std::vector<std::int64_t>{4, 5}));
  EXPECT_EQ(study.cells[1].skipped, 0);
  EXPECT_EQ(study.cells[5].set, "validation");
  EXPECT_EQ(study.cells[5].agreement.n, 1);
}

TEST(RunStudy, WithoutASetColumnOneCellPerModelOverAllRows) {
  TStudyColumns columns = Table();
  columns.set_column.reset();
  const TStudy study = RunStudy(columns, {});
  ASSERT_EQ(study.cells.size(), 2u);
  EXPECT_FALSE(study.cells[0].set);
  EXPECT_EQ(study.cells[0].agreement.n, 7);
  EXPECT_EQ(study.cells[1].agreement.n, 6);
  EXPECT_EQ(study.cells[1].skipped, 1);
  EXPECT_FALSE(study.cells[0].report);
}

TEST(RunStudy, ALabelOutsideTheListsIsTheStudysProblem) {
  TStudyColumns columns = Table();
  columns.label_of_row.pop_back();
  AddLabel(columns, "holdout");
  const TStudy study = RunStudy(columns, {});
  ASSERT_TRUE(study.problem);
  EXPECT_TRUE(study.cells.empty());
}

// pred_C holds values on the training rows only, as cross-validated
// predictions do; pred_B lacks the last test row.
TStudyColumns TrainingOnlyModel() {
  TStudyColumns c;
  c.expr = {1, 2, 3, 4, 5, 6, 7};
  c.model_names = {"pred_C", "pred_A", "pred_B"};
  c.models = {{1, 2, 3, kMissing, kMissing, kMissing, kMissing}, {1, 2, 4, 4, 5, 7, 7}, {1, 3, 3, 5, 5, 5, kMissing}};
  c.set_column = "Set";
  for (const char* label : {"train", "train", "train", "test", "test", "test", "test"}) AddLabel(c, label);
  return c;
}

const TValueDifference* DifferenceOf(const TModelComparison& model, const std::string& name) {
  for (const TValueDifference& d : model.differences) {
    if (d.name == name) return &d;
  }
  return nullptr;
}

TEST(RunStudy, ASetWithoutRowsIsNoCell) {
  TStudyColumns c;
  c.expr = {1, 2, 3};
  c.model_names = {"c"};
  c.models = {{1.1, 2.2, 2.9}};
  c.set_column = "s";
  for (const char* label : {"test", "test", "test"}) AddLabel(c, label);
  const TStudy study = RunStudy(c, {});
  ASSERT_FALSE(study.problem) << *study.problem;
  ASSERT_EQ(study.cells.size(), 1u);
  EXPECT_EQ(study.cells[0].set, "test");
  EXPECT_EQ(study.cells[0].agreement.n, 3);
  EXPECT_TRUE(study.notes.empty());
  EXPECT_FALSE(FigureGap(study));
}

TEST(RunStudy, AModelWithoutValuesOnASetHasNoCellThereAndLeavesTheSetsComparison) {
  TStudyRequest request;
  request.intervals = TBootstrapOptions{.resamples = 200, .threads = 1};
  const TStudy study = RunStudy(TrainingOnlyModel(), request);
  ASSERT_FALSE(study.problem) << *study.problem;
  // pred_C on training; pred_A and pred_B on training and test.
  ASSERT_EQ(study.cells.size(), 5u);
  const std::vector<std::pair<std::string, std::string>> cells{
      {"pred_C", "training"}, {"pred_A", "training"}, {"pred_A", "test"}, {"pred_B", "training"}, {"pred_B", "test"}};
  const std::vector<std::size_t> columns{0, 1, 1, 2, 2};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(study.cells[i].model, cells[i].first);
    EXPECT_EQ(study.cells[i].set, cells[i].second);
    EXPECT_EQ(study.cells[i].model_index, columns[i]);
  }
  EXPECT_EQ(study.notes,
            std::vector<std::string>{"pred_C / test not analysed: no rows with both an expr and a calc value."});
  EXPECT_EQ(FigureGap(study),
            "no figure of every model on every set: pred_C / test not analysed: no rows with both an expr and a calc "
            "value.");
  // Training compares all three on its 3 rows.
  const TStudyCell& training = study.cells[0];
  ASSERT_TRUE(training.comparison);
  EXPECT_EQ(training.compared, (std::vector<std::string>{"pred_C", "pred_A", "pred_B"}));
  EXPECT_EQ(training.compared_rows, 3);
  EXPECT_EQ(training.comparison->models.size(), 3u);
  // Test compares pred_A with pred_B, on pred_A's cell, on the rows where
  // both have a value (the fourth is left out): expr 4, 5, 6 against pred_A
  // 4, 5, 7, whose CCC is 2·1/(2/3 + 14/9 + 1/9) = 6/7, and pred_B
  // 5, 5, 5, whose CCC is 0 (no covariance).
  const TStudyCell& test = study.cells[2];
  ASSERT_TRUE(test.comparison);
  EXPECT_FALSE(test.comparison->why);
  EXPECT_EQ(test.compared, (std::vector<std::string>{"pred_A", "pred_B"}));
  EXPECT_EQ(test.compared_rows, 3);
  EXPECT_EQ(test.comparison_left_out, 1);
  ASSERT_EQ(test.comparison->models.size(), 2u);
  const TValueDifference* ccc = DifferenceOf(test.comparison->models[1], "ccc");
  ASSERT_TRUE(ccc && ccc->difference);
  EXPECT_NEAR(*ccc->difference, -6.0 / 7.0, 1e-15);
  EXPECT_FALSE(study.cells[4].comparison);
}

TEST(RunStudy, AModelWithoutValuesOnAnySetIsTheStudysProblem) {
  TStudyColumns columns = TrainingOnlyModel();
  columns.models[0].assign(columns.expr.size(), kMissing);
  const TStudy study = RunStudy(columns, {});
  EXPECT_EQ(study.problem, "pred_C: no rows with both an expr and a calc value.");
  EXPECT_TRUE(study.cells.empty());
  // Without a set column too, with several models.
  columns.set_column.reset();
  EXPECT_EQ(RunStudy(columns, {}).problem, "pred_C: no rows with both an expr and a calc value.");
}

TEST(WithoutReport, KeepsTheNotesAndTheComparedModels) {
  TStudyRequest request;
  request.intervals = TBootstrapOptions{.resamples = 50, .threads = 1};
  const TStudy shown = WithoutReport(RunStudy(TrainingOnlyModel(), request));
  EXPECT_EQ(shown.notes.size(), 1u);
  EXPECT_EQ(shown.cells[2].compared, (std::vector<std::string>{"pred_A", "pred_B"}));
  EXPECT_EQ(shown.cells[4].model_index, 2u);
}

}  // namespace
}  // namespace velmora
