// The page's parts over a study: a figure's repeated shapes drawn once, a
// test cell's largest errors, the best model per test set, and the page's
// order (summary first, the first test set's details open, counts linked to
// their criteria).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BestModels.h"
#include "HtmlPage.h"
#include "LargestErrors.h"
#include "SvgShapes.h"

namespace velmora::present {
namespace {

TEST(ShareRepeatedShapes, RecurringOutlinesDefinedOncePlacedByUse) {
  // Two red markers of one outline at (2.5, 3) and (10.25, -1), written with
  // the renderer's last-digit noise (4.000001, 0.000002); a blue one and a
  // path with an exponent stay, and so does the clip path's outline.
  const std::string clip = "<clipPath id=\"clip1\"><path style=\"a\" d=\"M 0 0 L 1 1\"/></clipPath>";
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"><defs>" + clip + "</defs>" + clip +
                          "<path style=\"fill:red;\" d=\"M 2.5 3 C 2.5 4.000001 1.5 4 1.5 3 Z M 2.5 3 \"/>"
                          "<path style=\"fill:blue;\" d=\"M 2.5 3 C 2.5 4 1.5 4 1.5 3 Z M 2.5 3 \"/>"
                          "<path style=\"fill:red;\" d=\"M 10.25 -1 C 10.25 0.000002 9.25 0 9.25 -1 Z M 10.25 -1 \"/>"
                          "<path style=\"fill:red;\" d=\"M 1e1 0 C 1e1 1 9 1 9 0 Z M 1e1 0 \"/></svg>";
  // Relative to the first point, to 0.0001: (0, 1), (-1, 1), (-1, 0).
  const std::string expected =
      "<svg xmlns=\"http://www.w3.org/2000/svg\"><defs>\n"
      "<path id=\"shape1\" style=\"fill:red;\" d=\"M 0 0 C 0 1 -1 1 -1 0 Z M 0 0\"/>\n" +
      clip + "</defs>" + clip +
      "<use href=\"#shape1\" x=\"2.5\" y=\"3\"/>"
      "<path style=\"fill:blue;\" d=\"M 2.5 3 C 2.5 4 1.5 4 1.5 3 Z M 2.5 3 \"/>"
      "<use href=\"#shape1\" x=\"10.25\" y=\"-1\"/>"
      "<path style=\"fill:red;\" d=\"M 1e1 0 C 1e1 1 9 1 9 0 Z M 1e1 0 \"/></svg>";
  EXPECT_EQ(ShareRepeatedShapes(svg), expected);
  // Without <defs>, the outline gets one; 0.00005 rounds away from zero.
  const std::string bare =
      "<svg><path style=\"s\" d=\"M 1 1 L 1.00005 0.99995 \"/><path style=\"s\" d=\"M 2 2 L 2.00005 1.99995 \"/></svg>";
  EXPECT_EQ(ShareRepeatedShapes(bare),
            "<svg><defs>\n<path id=\"shape1\" style=\"s\" d=\"M 0 0 L 0.0001 -0.0001\"/>\n</defs>"
            "<use href=\"#shape1\" x=\"1\" y=\"1\"/><use href=\"#shape1\" x=\"2\" y=\"2\"/></svg>");
  // A document that names an id "shape..." already is left alone.
  const std::string named = "<svg><g id=\"shape1\"/>" + bare.substr(5);
  EXPECT_EQ(ShareRepeatedShapes(named), named);
}

TEST(LargestErrors, ByAbsoluteResidualTiesInRowOrderAmongTheCellsRows) {
  TStudyColumns columns;
  columns.expr = {1, 2, 3, 4, 5};
  columns.models = {{9, 9, 9, 9, 9}, {1.5, 0, 3, 6, 4.5}};  // residuals 0.5, -2, 0, 2, -0.5
  columns.lines = {2, 3, 4, 5, 6};
  columns.ids = {"a", "b", "c", "d", "e"};
  TStudyCell cell;
  cell.model_index = 1;
  cell.rows = {0, 1, 2, 3, 4};
  const auto ids = [](const std::vector<TPageError>& errors) {
    std::string text;
    for (const TPageError& e : errors) text += *e.id + ":" + std::to_string(e.line) + " ";
    return text;
  };
  const std::vector<TPageError> three = LargestErrors(columns, cell, 3);
  EXPECT_EQ(ids(three), "b:3 d:5 a:2 ");
  EXPECT_EQ(three[0].row, 2);
  EXPECT_EQ(three[0].residual, -2.0);
  EXPECT_EQ(three[0].expr, 2.0);
  EXPECT_EQ(three[0].calc, 0.0);
  EXPECT_EQ(three[1].residual, 2.0);
  cell.rows = {0, 2, 3, 4};  // the cell's own rows only
  EXPECT_EQ(ids(LargestErrors(columns, cell, 10)), "d:5 a:2 e:6 c:4 ");
  // calc − expr as one rounding: 0.3 − 0.1 is the double below 0.2.
  columns.expr = {0.1};
  columns.models[1] = {0.3};
  columns.ids.clear();
  cell.rows = {0};
  const std::vector<TPageError> one = LargestErrors(columns, cell, 10);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].residual, 0.19999999999999998);
  EXPECT_FALSE(one[0].id.has_value());
}

TStudyCell Cell(const std::string& model, const std::string& set, TSetRole role, double rmse, double ccc) {
  TStudyCell cell;
  cell.model = model;
  cell.set = set;
  cell.role = role;
  cell.report = TReport{};
  cell.report->rmse.value = rmse;
  cell.agreement.exact.ccc = ccc;
  return cell;
}

TEST(BestModels, PerTestSetFromTheComparisonElseTheCells) {
  TStudy study;
  for (const char* model : {"A", "B", "C"}) {
    study.cells.push_back(Cell(model, "training", TSetRole::Training, 0.1, 0.99));
  }
  study.cells.push_back(Cell("A", "test", TSetRole::Test, 0.5, 0.9));
  study.cells.push_back(Cell("B", "test", TSetRole::Test, 0.4, 0.8));
  study.cells.push_back(Cell("C", "test", TSetRole::Test, 0.4, 0.7));
  study.cells.push_back(Cell("A", "external", TSetRole::Test, 0.3, 0.6));  // one model: no best
  // Without a comparison, each cell's values: a tie names both.
  std::vector<TPageBest> best = BestModels(study);
  ASSERT_EQ(best.size(), 1u);
  EXPECT_EQ(best[0].set, "test");
  EXPECT_EQ(best[0].rmse_model, "B and C");
  EXPECT_EQ(best[0].ccc_model, "A");
  EXPECT_FALSE(best[0].rmse_share.has_value());
  // The comparison's differences from A (on the rows all three share) and
  // each model's share of resamples in which it is best.
  TComparison comparison;
  comparison.models.resize(3);
  comparison.models[0].best_rmse = 0.125, comparison.models[0].best_ccc = 0.25;
  comparison.models[1].differences = {{"rmse", -0.1, std::nullopt, "", false, 0.9},
                                      {"ccc", 0.05, std::nullopt, "", false, 0.7}};
  comparison.models[1].best_rmse = 0.75, comparison.models[1].best_ccc = 0.625;
  comparison.models[2].differences = {{"rmse", 0.2, std::nullopt, "", false, 0.1},
                                      {"ccc", -0.3, std::nullopt, "", false, 0.0}};
  study.cells[3].comparison = comparison;
  study.cells[3].compared = {"A", "B", "C"};
  best = BestModels(study);
  ASSERT_EQ(best.size(), 1u);
  EXPECT_EQ(best[0].rmse_model, "B");
  EXPECT_EQ(best[0].rmse_share, 0.75);
  EXPECT_EQ(best[0].ccc_model, "B");
  EXPECT_EQ(best[0].ccc_share, 0.625);
}

TEST(HtmlPage, SummaryFirstTestDetailsOpenCriteriaCountedAndLinked) {
  TPage page;
  page.title = "t.csv";
  TPageInput input;
  input.source.name = "t.csv";
  for (const char* set : {"training", "test"}) {
    TPageCell cell;
    cell.model = "m";
    cell.set = set;
    cell.role = set;
    cell.agreement.n = 4;
    cell.agreement.exact.r2 = 0.5;
    cell.report = TReport{};
    cell.report->rmse.value = 0.25;
    cell.report->criteria.golbraikh_tropsha = true;
    cell.report->criteria.r0_2_difference = false;
    input.cells.push_back(cell);
  }
  input.cells[1].largest_errors = {{3, 7, "c7", 1.5, 0.25, -1.25}};
  page.inputs.push_back(input);
  const std::string html = HtmlPage(page);
  const std::size_t summary = html.find("<section id=\"summary\">");
  const std::size_t training = html.find("<details class=\"cell\" id=\"cell-1-1\">");
  const std::size_t test = html.find("<details class=\"cell\" id=\"cell-1-2\" open>");
  ASSERT_NE(summary, std::string::npos);
  ASSERT_NE(training, std::string::npos) << html;
  ASSERT_NE(test, std::string::npos);
  EXPECT_LT(summary, training);
  EXPECT_LT(training, test);
  // The summary's row of the test cell, its count linked to its criteria.
  EXPECT_NE(html.find("<th scope=\"row\">m</th><td>test</td><td class=\"num\">4</td><td class=\"num\">0.5000</td><td "
                      "class=\"num\">n/a</td><td class=\"num\">0.2500</td>"),
            std::string::npos);
  EXPECT_NE(html.find("<a href=\"#cell-1-2-criteria\">1 pass, 1 fail, 3 not decidable</a>"), std::string::npos);
  EXPECT_NE(html.find("<table class=\"criteria\" id=\"cell-1-2-criteria\">"), std::string::npos);
  // The largest error: its id, both values and calc − expr.
  EXPECT_NE(html.find("<tr><th scope=\"row\">c7</th><td class=\"num mono\">1.5</td><td class=\"num "
                      "mono\">0.25</td><td class=\"num\">\u22121.2500</td></tr>"),
            std::string::npos);
  EXPECT_NE(html.find("<caption>The largest error of m \u2014 set test</caption>"), std::string::npos);
}

}  // namespace
}  // namespace velmora::present
