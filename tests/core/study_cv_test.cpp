// Cross-validated predictions in a study: --cv's columns resolved on a
// header, read beside the models, the training cell's q2_cv, rmse_cv, mae_cv
// and r2_cv (expected values from derive_cv.py, exact fractions), the
// training set's criteria not applicable and Golbraikh–Tropsha's q2_cv
// condition on the test cells.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ChunkSource.h"
#include "input/TableReader.h"
#include "sets/CvColumns.h"
#include "study/Study.h"

namespace velmora {
namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

const std::vector<std::string> kHeaders{"ID", "pIC50", "pred_RF", "pred_SVM", "cv_RF", "cv_SVM", "a=b", "Set"};
const std::vector<std::size_t> kModels{2, 3};       // pred_RF, pred_SVM
const std::vector<std::size_t> kExcluded{1, 7, 0};  // expr, set, id

TEST(ResolveCvColumns, ListsPairsAndPatternsPairEachModelWithItsColumn) {
  using TPlaces = std::vector<std::optional<std::size_t>>;
  struct TCase {
    std::vector<std::string> calc, cv;
    TPlaces expected;
  };
  const TCase cases[] = {
      {{"pred_*"}, {"cv_RF,cv_SVM"}, {4, 5}},
      {{"pred_*"}, {"cv_SVM", "cv_RF"}, {5, 4}},               // one list over the values, in order
      {{"pred_*"}, {"pred_SVM=cv_RF"}, {std::nullopt, 4}},     // a pair; the other model has none
      {{"pred_*"}, {"cv_*"}, {4, 5}},                          // * is what pred_*'s * matched
      {{"pred_RF", "pred_S*"}, {"cv_S*"}, {std::nullopt, 5}},  // pred_RF was named, not matched; * is "VM"
      {{"pred_*"}, {"a=b", "cv_SVM"}, {6, 5}},                 // a header holding = is a column
  };
  for (const TCase& c : cases) {
    const TCvColumns cv = ResolveCvColumns(kHeaders, c.calc, kModels, c.cv, kExcluded);
    ASSERT_FALSE(cv.problem) << *cv.problem;
    EXPECT_EQ(cv.of_model, c.expected) << c.cv.front();
  }
}

TEST(ResolveCvColumns, ProblemsNameWhatIsWrong) {
  struct TCase {
    std::vector<std::string> cv;
    const char* problem;
  };
  const TCase cases[] = {
      {{"cv_X*"},
       "--cv cv_X* names no column of a model's --calc pattern (the columns: ID, pIC50, pred_RF, pred_SVM, "
       "cv_RF, cv_SVM, a=b, Set)"},
      {{"pred_GP=cv_RF"}, "--cv pred_GP=cv_RF names no model (the models: pred_RF, pred_SVM)"},
      {{"pred_SVM=a=b"}, "--cv pred_SVM=a=b names no model (the models: pred_RF, pred_SVM)"},  // split at the last =
      {{"pred_RF=cv_GP"},
       "--cv pred_RF=cv_GP names no column (the columns: ID, pIC50, pred_RF, pred_SVM, cv_RF, "
       "cv_SVM, a=b, Set)"},
      {{"cv_RF"}, "--cv lists 1 column for 2 models (the models: pred_RF, pred_SVM)"},
      {{"pred_RF=cv_RF", "pred_RF=cv_SVM"}, "--cv pairs the model pred_RF twice"},
      {{"cv_RF,cv_RF"}, "--cv takes the column cv_RF twice"},
      {{"pred_SVM,cv_RF"},
       "the column pred_SVM cannot hold cross-validated predictions and be a model or the expr, set or id column"},
      {{"pred_RF=pIC50"},
       "the column pIC50 cannot hold cross-validated predictions and be a model or the expr, set or id column"},
  };
  for (const TCase& c : cases) {
    const TCvColumns cv = ResolveCvColumns(kHeaders, {"pred_*"}, kModels, c.cv, kExcluded);
    ASSERT_TRUE(cv.problem) << c.cv.front();
    EXPECT_EQ(*cv.problem, c.problem);
  }
}

TEST(ReadStudyTable, TheCrossValidatedColumnsComeApartFromTheModels) {
  const std::string bytes =
      "ID,pIC50,pred_RF,cv_SVM,pred_SVM,cv_RF,Set\n"
      "a,5.5,5.25,5.75,5,6,train\n"
      "b,6,6.5,,7,NA,test\n";
  support::TChunkSource source(bytes, 65536, 0);
  TReadOptions options;
  options.choice.expr = ColumnRefFromText("pIC50");
  const TStudyTableRequest study{{"pred_*"}, ColumnRefFromText("Set"), {"cv_*"}};
  const TStudyTableRead read = ReadStudyTable(source, TInputFormat::Csv, options, study, 100);
  ASSERT_FALSE(read.error) << read.error->message;
  const TStudyColumns& c = read.columns;
  EXPECT_EQ(c.model_names, (std::vector<std::string>{"pred_RF", "pred_SVM"}));
  EXPECT_EQ(c.models, (std::vector<std::vector<double>>{{5.25, 6.5}, {5, 7}}));
  EXPECT_EQ(c.cv_names, (std::vector<std::string>{"cv_RF", "cv_SVM"}));
  ASSERT_EQ(c.cv.size(), 2u);
  EXPECT_EQ(c.cv[0][0], 6.0);
  EXPECT_TRUE(std::isnan(c.cv[0][1]));
  EXPECT_EQ(c.cv[1][0], 5.75);
  EXPECT_TRUE(std::isnan(c.cv[1][1]));
}

// The columns of tests/cli/fixtures/cv_study.csv.
TStudyColumns CvStudy() {
  TStudyColumns c;
  c.expr = {5.2, 6.1, 4.8, 6.4, 7.0, 5.5, 7.4, 5.9, 8.3};
  c.model_names = {"pred_RF", "pred_SVM"};
  c.models = {{5.0, 6.3, 5.1, 6.0, 6.8, 5.6, 7.0, 5.6, 8.0}, {5.5, 6.0, 4.6, 6.2, 7.3, 5.4, 7.2, 6.0, 8.1}};
  c.cv = {{5.6, 5.7, 5.3, 6.0, 6.4, kMissing, kMissing, kMissing, kMissing},
          {5.9, 5.8, 5.2, 5.7, 6.1, 5.0, 9, 9, 9}};  // test rows' cells are ignored
  c.cv_names = {"cv_RF", "cv_SVM"};
  c.set_column = "Set";
  for (const char* label : {"train", "train", "train", "train", "train", "train", "test", "test", "test"}) {
    AddLabel(c, label);
  }
  return c;
}

TEST(RunStudy, TheTrainingCellHoldsTheExactCrossValidatedValues) {
  TStudyRequest request;
  request.report = true;
  const TStudy study = RunStudy(CvStudy(), request);
  ASSERT_FALSE(study.problem) << *study.problem;
  ASSERT_EQ(study.cells.size(), 4u);
  const TStudyCell& rf = study.cells[0];
  ASSERT_TRUE(rf.cv);
  EXPECT_EQ(rf.cv->column, "cv_RF");
  EXPECT_EQ(rf.cv->n, 5);  // C6 has no cross-validated value
  EXPECT_EQ(rf.cv->rows, (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(rf.cv->predictions, (std::vector<double>{5.6, 5.7, 5.3, 6.0, 6.4}));
  EXPECT_EQ(*rf.cv->q2_cv.value, 0x1.519999999999dp-1);
  EXPECT_EQ(*rf.cv->rmse_cv.value, 0x1.de1c4417f62e4p-2);
  EXPECT_EQ(*rf.cv->mae_cv.value, 0x1.d70a3d70a3d6dp-2);
  EXPECT_EQ(*rf.cv->r2_cv.value, 0x1.d367dce434a9ep-1);
  const TStudyCell& svm = study.cells[2];
  ASSERT_TRUE(svm.cv);
  EXPECT_EQ(svm.cv->n, 6);
  EXPECT_EQ(*svm.cv->q2_cv.value, 0x1.4083126e978cfp-2);
  EXPECT_EQ(*svm.cv->rmse_cv.value, 0x1.3c4f33d118806p-1);
  EXPECT_EQ(*svm.cv->mae_cv.value, 0x1.2aaaaaaaaaaacp-1);
  EXPECT_EQ(*svm.cv->r2_cv.value, 0x1.a5b809c530c17p-2);
  // Only training cells hold them.
  EXPECT_FALSE(study.cells[1].cv);
  EXPECT_FALSE(study.cells[3].cv);
}

TEST(RunStudy, CrossValidatedValuesAreExactAtAnOffsetOf1e15) {
  TStudyColumns c;
  for (const double v : {0.25, 1.5, 2.75, 3.0, 4.5}) c.expr.push_back(1e15 + v);
  c.model_names = {"m"};
  c.models = {c.expr};
  c.cv = {{}};
  for (const double v : {0.5, 1.25, 3.5, 2.5, 4.0}) c.cv[0].push_back(1e15 + v);
  c.cv_names = {"cv_m"};
  c.set_column = "Set";
  for (int k = 0; k < 5; ++k) AddLabel(c, "train");
  const TStudy study = RunStudy(c, {});
  ASSERT_TRUE(study.cells.at(0).cv);
  const TCrossValidated& cv = *study.cells[0].cv;
  EXPECT_EQ(*cv.q2_cv.value, 0x1.c51d22178df26p-1);
  EXPECT_EQ(*cv.rmse_cv.value, 0x1.f3092ece5bc36p-2);
  EXPECT_EQ(*cv.mae_cv.value, 0x1.ccccccccccccdp-2);
  EXPECT_EQ(*cv.r2_cv.value, 0x1.c605af811f454p-1);
}

TEST(RunStudy, TrainingCriteriaAreNotApplicableAndTestCellsNeedQ2cv) {
  TStudyRequest request;
  request.report = true;
  TStudyColumns without = CvStudy();
  without.cv.clear();
  without.cv_names.clear();
  for (const TStudyColumns& columns : {CvStudy(), without}) {
    const TStudy study = RunStudy(columns, request);
    const bool cv = !columns.cv.empty();
    for (const std::size_t training : {0u, 2u}) {
      const TCriteria& c = study.cells[training].report->criteria;
      EXPECT_TRUE(c.not_applicable);
      EXPECT_FALSE(c.golbraikh_tropsha || c.r0_2_difference || c.rm2 || c.ccc || c.q2);
      // Its goodness-of-fit values stay.
      EXPECT_TRUE(study.cells[training].report->q2_f2.value);
    }
    // pred_RF's test cell meets the criterion with q2_cv = 0.659 > 0.5;
    // pred_SVM's meets it without --cv, and fails on q2_cv = 0.313.
    const TCriteria& rf = study.cells[1].report->criteria;
    const TCriteria& svm = study.cells[3].report->criteria;
    EXPECT_FALSE(rf.not_applicable);
    EXPECT_EQ(rf.golbraikh_tropsha, true);
    EXPECT_EQ(svm.golbraikh_tropsha, !cv);
    EXPECT_EQ(svm.q2_cv.has_value(), cv);
    if (cv) {
      EXPECT_EQ(svm.q2_cv->value, study.cells[2].cv->q2_cv.value);
    }
  }
}

TEST(RunStudy, CrossValidatedIntervalsResampleTheTrainingRows) {
  TStudyRequest request;
  request.report = true;
  request.intervals = TBootstrapOptions{};
  request.intervals->resamples = 200;
  const TStudy study = RunStudy(CvStudy(), request);
  const TCrossValidated& cv = *study.cells[2].cv;
  ASSERT_TRUE(cv.intervals);
  EXPECT_EQ(cv.intervals->n, 6);
  ASSERT_EQ(cv.intervals->values.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    const TValueInterval& v = cv.intervals->values[k];
    EXPECT_EQ(v.name, kCrossValidatedNames[k]);
    EXPECT_EQ(v.value, CrossValidatedValue(cv, v.name).value);
    ASSERT_TRUE(v.bounds) << v.name;
    EXPECT_LE(v.bounds->lower, *v.value);
    EXPECT_GE(v.bounds->upper, *v.value);
  }
  // No criterion shares on a training cell; pred_SVM's test cell fails
  // Golbraikh–Tropsha in every resample, its q2_cv being 0.313.
  EXPECT_TRUE(study.cells[2].intervals->holds.empty());
  const std::vector<TCriterionShare>& holds = study.cells[3].intervals->holds;
  ASSERT_FALSE(holds.empty());
  EXPECT_EQ(holds[0].name, "golbraikh_tropsha");
  EXPECT_EQ(holds[0].share, 0.0);
}

TEST(AddCrossValidatedQ2, TheShareOfGolbraikhTropshaFollowsTheFixedQ2cv) {
  struct TCase {
    std::optional<double> share, q2_cv, expected;
  };
  const TCase cases[] = {
      {0.75, 0.6, 0.75},                  // holds: the share stays
      {0.75, 0.5, 0.0},                   // 0.5 is not above 0.5: fails in every resample
      {0.75, std::nullopt, 0.0},          // undefined: only failing resamples are decided
      {1.0, std::nullopt, std::nullopt},  // none fails otherwise: none is decided
      {std::nullopt, 0.9, std::nullopt},
  };
  for (const TCase& c : cases) {
    TBootstrapIntervals intervals;
    intervals.holds = {{"golbraikh_tropsha", c.share}, {"ccc", 0.25}};
    AddCrossValidatedQ2(intervals, TReportValue{c.q2_cv, c.q2_cv ? TUndefined::None : TUndefined::ObservedConstant});
    EXPECT_EQ(intervals.holds[0].share, c.expected);
    EXPECT_EQ(intervals.holds[1].share, 0.25);
  }
}

}  // namespace
}  // namespace velmora
