// The text table and the long-form table of a study. Values by hand: expr
// 1, 2, 3 against calc 2, 4, 6 gives r = 1, CCC = 2·2/(2 + 8 + 3·4) = 4/11,
// IIC 0 (every residual positive), rm2 1 (both lines through the origin fit).

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "outputs/IntervalText.h"
#include "outputs/ReportText.h"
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
  EXPECT_EQ(TidyHeader(','), "file,model,set,value_name,value,lower,upper,text,reference\n");
  const std::string rows = TidyRows("study.csv", Study(false), ',');
  EXPECT_NE(rows.find("study.csv,pred_A,test,ccc,0.36363636363636365,,,,\n"), std::string::npos) << rows;
  EXPECT_NE(rows.find("study.csv,pred_A,test,r2,1,,,,\n"), std::string::npos) << rows;
  EXPECT_NE(rows.find("study.csv,\"pred,B\",test,n,3,,,,\n"), std::string::npos) << rows;
  // Undefined: empty.
  EXPECT_NE(rows.find("study.csv,pred_A,training,r2,,,,,\n"), std::string::npos) << rows;
  // A criterion: 1 or 0 as its value, its verdict as text.
  const std::string tsv = TidyRows("study.csv", Study(true), '\t');
  EXPECT_NE(tsv.find("study.csv\tpred,B\ttest\tcriterion_ccc\t0\t\t\tfail\t\n"), std::string::npos) << tsv;
  EXPECT_NE(tsv.find("study.csv\tpred_A\ttest\tcriterion_r0_2_difference\t1\t\t\tpass\t\n"), std::string::npos) << tsv;
}

// The fields of a row of the text table: runs of two blanks or more apart.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t gap = line.find("  ", at);
    const std::string field = line.substr(at, gap == std::string::npos ? std::string::npos : gap - at);
    if (!field.empty()) fields.push_back(field);
    if (gap == std::string::npos) break;
    at = line.find_first_not_of(' ', gap);
    if (at == std::string::npos) break;
  }
  return fields;
}

// The cells' texts of the text table's row `name`.
std::vector<std::string> RowOf(const std::string& table, const std::string& name) {
  const std::size_t at = table.find("\n" + name + " ");
  if (at == std::string::npos) return {};
  const std::string line = table.substr(at + 1, table.find('\n', at + 1) - at - 1);
  std::vector<std::string> fields = Fields(line);
  fields.erase(fields.begin());
  return fields;
}

TEST(StudyTable, WithIntervalsEachCellGivesWhatTheOneModelOutputGives) {
  TStudyColumns c;
  c.expr = {1, 2, 3, 4, 5, 6, 7, 8};
  c.model_names = {"pred_A", "pred_B"};
  c.models = {{1.5, 1.8, 3.3, 3.9, 5.4, 6.2, 6.6, 8.5}, {1.1, 2.4, 2.7, 4.6, 5.1, 5.7, 7.3, 8.2}};
  c.set_column = "Set";
  for (int i = 0; i < 8; ++i) AddLabel(c, "test");
  TStudyRequest request;
  request.report = true;
  TBootstrapOptions options;
  options.resamples = 200;
  options.report = true;
  request.intervals = options;
  const TStudy study = RunStudy(c, request);
  ASSERT_EQ(study.cells.size(), 2u);
  const std::string table = StudyTableText(study, '.');
  for (std::size_t m = 0; m < 2; ++m) {
    const TStudyCell& cell = study.cells[m];
    ASSERT_TRUE(cell.intervals && cell.agreement_intervals && cell.report);
    // The one-model block: "name = text" after its heading.
    const std::string block = IntervalText(*cell.intervals, *cell.agreement_intervals, '.');
    std::size_t lines = 0;
    for (std::size_t at = block.find('\n') + 1; at < block.size(); at = block.find('\n', at) + 1) {
      const std::string line = block.substr(at, block.find('\n', at) - at);
      const std::string name = line.substr(0, line.find(' '));
      // The window's values by the window's names.
      const std::map<std::string, std::string> window = {
          {"r2", "R2"}, {"ccc", "CCC"}, {"iic", "IIC"}, {"rm2", "<Rm^2>"}};
      const std::vector<std::string> row = RowOf(table, window.contains(name) ? window.at(name) : name);
      ASSERT_EQ(row.size(), 2u) << name << "\n" << table;
      EXPECT_EQ(row[m], line.substr(line.find(" = ") + 3)) << name;
      ++lines;
    }
    EXPECT_EQ(lines, 15u) << block;  // r, r2, ccc, iic, rm2 and the ten analytic lines
    // Each criterion's share, as the one-model report gives it.
    const std::string report = ReportText(*cell.report, {}, '.', &*cell.intervals);
    for (const char* name : {"golbraikh_tropsha", "r0_2_difference", "rm2", "ccc", "q2"}) {
      const std::size_t at = report.find(std::string("\n") + name + ": ");
      ASSERT_NE(at, std::string::npos) << name;
      const std::size_t holds = report.find(", holds in ", at) + 11;
      const std::string share = report.substr(holds, report.find(" of resamples", holds) - holds);
      EXPECT_EQ(RowOf(table, std::string("holds_") + name).at(m), share) << name;
    }
  }
  // Bland and Altman by hand for pred_A: the differences 0.5, -0.2, 0.3, -0.1,
  // 0.4, 0.2, -0.4, 0.5 have the mean 1.2/8 = 0.15.
  EXPECT_EQ(RowOf(table, "bias").at(0).substr(0, 7), "0.1500 ");
}

}  // namespace
}  // namespace velmora::cli
