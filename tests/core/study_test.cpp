// A study: every model on every set, the test sets' reports against the
// training rows' observed values. Expected values by hand.

#include "study/Study.h"

#include <gtest/gtest.h>

#include <limits>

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

}  // namespace
}  // namespace velmora
