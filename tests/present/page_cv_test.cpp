// The page of a study with cross-validated predictions: the training cell's
// cross-validated values (tests/core/derive_cv.py), its criteria not
// applicable, and the test cell's Golbraikh–Tropsha condition with q2_cv.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "HtmlPage.h"
#include "StudyCells.h"
#include "study/Study.h"

namespace velmora::present {
namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// pred_SVM of tests/cli/fixtures/cv_study.csv.
TStudyColumns Columns() {
  TStudyColumns c;
  c.expr = {5.2, 6.1, 4.8, 6.4, 7.0, 5.5, 7.4, 5.9, 8.3};
  c.model_names = {"pred_SVM"};
  c.models = {{5.5, 6.0, 4.6, 6.2, 7.3, 5.4, 7.2, 6.0, 8.1}};
  c.cv = {{5.9, 5.8, 5.2, 5.7, 6.1, 5.0, kMissing, kMissing, kMissing}};
  c.cv_names = {"cv_SVM"};
  c.set_column = "Set";
  for (const char* label : {"train", "train", "train", "train", "train", "train", "test", "test", "test"}) {
    AddLabel(c, label);
  }
  return c;
}

TEST(HtmlFragment, TheTrainingCellsCrossValidatedValuesAndTheTestCellsQ2cvCondition) {
  TStudyRequest request;
  request.report = true;
  const TStudy study = RunStudy(Columns(), request);
  ASSERT_EQ(study.cells.size(), 2u);
  const std::string training = HtmlFragment(PageCellOf(study.cells[0]), '.', "t");
  EXPECT_NE(training.find("The cross-validated values of pred_SVM \u2014 set training (cv_SVM, 6 rows)"),
            std::string::npos);
  // q2_cv = 0.313 rounded, and its double.
  EXPECT_NE(training.find("<td class=\"num\">0.3130</td><td class=\"num mono\">0.31299999999999967</td>"),
            std::string::npos);
  EXPECT_NE(training.find("The criteria for pred_SVM \u2014 set training: the external-validation criteria are not "
                          "applicable: they are decided for test sets only."),
            std::string::npos);
  EXPECT_EQ(training.find("Golbraikh\u2013Tropsha"), std::string::npos);
  const std::string test = HtmlFragment(PageCellOf(study.cells[1]), '.', "s");
  EXPECT_EQ(test.find("cross-validated values"), std::string::npos);
  const std::size_t row = test.find("<th scope=\"row\">Golbraikh\u2013Tropsha</th>");
  ASSERT_NE(row, std::string::npos);
  const std::string gt = test.substr(row, test.find("</tr>", row) - row);
  EXPECT_NE(gt.find("\u2717 fail"), std::string::npos) << gt;
  EXPECT_NE(gt.find("&gt; 0.5 of the training set"), std::string::npos) << gt;
  EXPECT_NE(gt.find("</abbr> = 0.3130"), std::string::npos) << gt;
  EXPECT_NE(gt.find("10.1002/minf.201000061"), std::string::npos) << gt;
}

}  // namespace
}  // namespace velmora::present
