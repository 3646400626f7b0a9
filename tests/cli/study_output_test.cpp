// The text table and the long-form table of a study. Values by hand: expr
// 1, 2, 3 against calc 2, 4, 6 gives r = 1, CCC = 2·2/(2 + 8 + 3·4) = 4/11,
// IIC 0 (every residual positive), rm2 1 (both lines through the origin fit).

#include <gtest/gtest.h>

#include <limits>

#include "outputs/StudyTable.h"
#include "outputs/TidyTable.h"

namespace velmora::cli {
namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

TStudy Study(bool report) {
  TStudyColumns c;
  c.expr = {1, 2, 3, 10, 20};
  c.model_names = {"pred_A", "pred,B"};
  c.models = {{2, 4, 6, 5, 5}, {2, 4, 6, 1, kMissing}};
  c.set_column = "Set";
  for (const char* label : {"test", "test", "test", "train", "train"}) AddLabel(c, label);
  TStudyRequest request;
  request.report = report;
  return RunStudy(c, request);
}

TEST(StudyTable, AColumnPerModelAndSetARowPerValue) {
  // The training set of pred_A holds a constant prediction: its analysis
  // fails, its message shows in its column, the others go on.
  EXPECT_EQ(
      StudyTableText(Study(false), ','),
      "                        pred_A / training  pred_A / test                  pred,B / training  pred,B / test\n"
      "n                                       2              3                                  1              3\n"
      "R2                                    n/a         1,0000                                n/a         1,0000\n"
      "CCC                                0,0000         0,3636                             0,0000         0,3636\n"
      "IIC                                   n/a         0,0000                                n/a         0,0000\n"
      "<Rm^2>                                n/a         1,0000                                n/a         1,0000\n"
      "error   Invalid floating point operation.                 Invalid floating point operation.\n");
}

TEST(StudyTable, ASetWithoutRowsIsNoColumn) {
  TStudyColumns c;
  c.expr = {1, 2, 3};
  c.model_names = {"m"};
  c.models = {{2, 4, 6}};
  c.set_column = "Set";
  for (const char* label : {"test", "test", "test"}) AddLabel(c, label);
  const TStudy study = RunStudy(c, {});
  const std::string text = StudyTableText(study, '.');
  // The training set holds no row: it is no column, and nothing failed.
  EXPECT_EQ(text.substr(0, text.find('\n')), "        m / test") << text;
  EXPECT_EQ(text.find("error"), std::string::npos) << text;
  EXPECT_TRUE(study.notes.empty());
}

TEST(StudyTable, WithReportsEveryValueAndCriterion) {
  const std::string text = StudyTableText(Study(true), '.');
  EXPECT_NE(text.find("\nq2_f1 "), std::string::npos) << text;
  EXPECT_NE(text.find("\ncriterion_ccc "), std::string::npos) << text;
  // CCC 4/11 < 0.85 fails in both test columns.
  const std::size_t row = text.find("\ncriterion_ccc ");
  const std::string line = text.substr(row + 1, text.find('\n', row + 1) - row - 1);
  EXPECT_EQ(line.substr(line.size() - 4), "fail") << line;
}

TEST(TidyTable, LongFormWithShortestNumbersAndQuotedNames) {
  EXPECT_EQ(TidyHeader(','), "file,model,set,value_name,value,lower,upper\n");
  const std::string rows = TidyRows("study.csv", Study(false), ',');
  EXPECT_NE(rows.find("study.csv,pred_A,test,ccc,0.36363636363636365,,\n"), std::string::npos) << rows;
  EXPECT_NE(rows.find("study.csv,pred_A,test,r2,1,,\n"), std::string::npos) << rows;
  EXPECT_NE(rows.find("study.csv,\"pred,B\",test,n,3,,\n"), std::string::npos) << rows;
  // Undefined: empty.
  EXPECT_NE(rows.find("study.csv,pred_A,training,r2,,,\n"), std::string::npos) << rows;
  const std::string tsv = TidyRows("study.csv", Study(true), '\t');
  EXPECT_NE(tsv.find("study.csv\tpred,B\ttest\tcriterion_ccc\tfail\t\t\n"), std::string::npos) << tsv;
}

}  // namespace
}  // namespace velmora::cli
