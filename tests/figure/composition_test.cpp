// The figure's composition: each model's panel holds that model's own rows of
// each set, the legend gives the exact values of the right cell, a study of
// one model without sets is drawn as its pairs alone, the lines and bands
// are those of the set the legend names, and the sizes. The legend's values
// are worked out in composition_values.py, the bands in composition_bands.py.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "FigureComposition.h"
#include "analysis/Analysis.h"
#include "study/Study.h"

namespace velmora {
namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

std::vector<double> Values(std::span<const double> values) { return {values.begin(), values.end()}; }

// expr and the models' columns a row each, with the set labels when given.
TStudyColumns Columns(const std::vector<double>& expr, const std::vector<std::string>& names,
                      const std::vector<std::vector<double>>& models, const std::vector<std::string>& labels = {}) {
  TStudyColumns columns;
  columns.expr = expr;
  columns.expr_name = "pIC50";
  columns.model_names = names;
  columns.models = models;
  if (!labels.empty()) {
    columns.set_column = "Set";
    for (const std::string& label : labels) AddLabel(columns, label);
  }
  for (std::size_t row = 0; row < expr.size(); ++row) columns.lines.push_back(static_cast<std::int64_t>(row) + 2);
  return columns;
}

// Pairs without names, count or statistics.
TPairsFigure Unnamed(std::span<const double> expr, std::span<const double> calc) {
  TPairsFigure pairs;
  pairs.title = "t";
  pairs.expr = expr, pairs.calc = calc;
  return pairs;
}

TStudy Study(const TStudyColumns& columns) {
  TStudyRequest request;
  request.keep_rows = true;
  return RunStudy(columns, request);
}

// Two models on a training and a test set; B misses row 1.
const std::vector<double> kExpr = {1, 2, 3, 4, 5, 6};
const std::vector<double> kModelA = {1.5, 2.5, 2, 5, 4, 7};
const std::vector<double> kModelB = {2, kMissing, 3.5, 3, 6, 5};
const std::vector<std::string> kLabels = {"train", "train", "test", "test", "test", "train"};

TEST(StudyComposition, EachPanelHoldsItsModelsRowsOfEachSet) {
  const TStudyColumns columns = Columns(kExpr, {"A", "B"}, {kModelA, kModelB}, kLabels);
  const TStudy study = Study(columns);
  ASSERT_FALSE(study.problem);
  const TComposedFigure figure = ComposeStudyFigure("study.csv", columns, study, {});
  const TFigureInput& input = figure.input;
  EXPECT_EQ(input.title, "study.csv");
  EXPECT_EQ(input.expr_title, "pIC50");
  ASSERT_EQ(input.panels.size(), 2u);
  struct TSetCase {
    std::string name;
    std::vector<double> expr, calc;
  };
  const std::vector<TSetCase> expected[2] = {
      {{"training", {1, 2, 6}, {1.5, 2.5, 7}}, {"test", {3, 4, 5}, {2, 5, 4}}},
      {{"training", {1, 6}, {2, 5}}, {"test", {3, 4, 5}, {3.5, 3, 6}}},
  };
  const char* const models[] = {"A", "B"};
  for (std::size_t m = 0; m < 2; ++m) {
    const TFigurePanelInput& panel = input.panels[m];
    EXPECT_EQ(panel.title, models[m]);
    EXPECT_EQ(panel.calc_title, models[m]);
    ASSERT_EQ(panel.series.size(), expected[m].size()) << m;
    for (std::size_t s = 0; s < expected[m].size(); ++s) {
      EXPECT_EQ(panel.series[s].name, expected[m][s].name) << m << " " << s;
      EXPECT_EQ(Values(panel.series[s].expr), expected[m][s].expr) << m << " " << s;
      EXPECT_EQ(Values(panel.series[s].calc), expected[m][s].calc) << m << " " << s;
    }
    EXPECT_EQ(panel.statistics_of, "test");
  }
  // The test set's statistics without n (each set's key gives its n).
  ASSERT_EQ(input.panels[0].legend.size(), 4u);
  EXPECT_EQ(input.panels[0].legend[0], "R\u00B2 = 0.4286");  // 3/7
  EXPECT_EQ(input.panels[0].legend[1], "CCC = 0.5714");      // 4/7
  EXPECT_EQ(input.panels[0].rmse, 1.0);
  ASSERT_EQ(input.panels[1].legend.size(), 4u);
  EXPECT_EQ(input.panels[1].legend[0], "R\u00B2 = 0.6048");  // 75/124
  EXPECT_EQ(input.panels[1].legend[1], "CCC = 0.6897");      // 20/29
  ASSERT_TRUE(input.panels[1].rmse);
  EXPECT_NEAR(*input.panels[1].rmse, std::sqrt(0.75), 1e-15);
  // Two panels side by side, 480 points each.
  EXPECT_EQ(input.width, 960);
  EXPECT_EQ(input.height, 480);
}

TEST(StudyComposition, OneModelWithoutSetsIsItsPairsAlone) {
  // The companion's four pairs (expr 1 2 3 4, calc 3 1 5 3) and a row
  // without a calc value, which the figure leaves out.
  const std::vector<std::string> legend = {"n = 4", "R\u00B2 = 0.1000", "CCC = 0.2857", "IIC = 0.1581",
                                           "\u27E8r\u00B2\u2098\u27E9 = 0.0378"};
  TStudyColumns columns = Columns({1, 2, 9, 3, 4}, {"pred"}, {{3, 1, kMissing, 5, 3}});
  for (const bool header : {true, false}) {
    if (!header) columns.expr_name.reset(), columns.model_names = {"2"};
    const TStudy study = Study(columns);
    TFigureDrawing drawing;
    drawing.format = TFigureFormat::Png;
    const TComposedFigure figure = ComposeStudyFigure("four.csv", columns, study, drawing);
    const TFigureInput& input = figure.input;
    EXPECT_TRUE(input.panels.empty());
    EXPECT_EQ(input.title, "four.csv");
    EXPECT_EQ(Values(input.expr), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(Values(input.calc), (std::vector<double>{3, 1, 5, 3}));
    EXPECT_EQ(input.legend, legend);
    // Errors 2, −1, 2, −1: sqrt(10 / 4).
    EXPECT_EQ(LegendTexts(input).back(), "RMSE = 1.5811");
    // A header names the axes; a table without one shows no column number.
    EXPECT_EQ(input.expr_title, header ? "pIC50" : "expr");
    EXPECT_EQ(input.calc_title, header ? "pred" : "calc");
    EXPECT_EQ(input.width, 1200);
    EXPECT_EQ(input.height, 1200);
  }
}

TEST(PairsComposition, TheLegendFromWhatIsKnown) {
  const std::vector<double> expr = {1, 2, 3, 4}, calc = {3, 1, 5, 3};
  TExactValues exact;
  exact.r2 = 0.25;
  exact.ccc = 0.00001;
  struct TCase {
    std::optional<std::int64_t> count;
    std::optional<TExactValues> exact;
    std::vector<std::string> legend;
  };
  for (const TCase& c : {TCase{4, exact, {"n = 4", "R\u00B2 = 0.2500", "CCC = 1.000\u00D710\u207B\u2075"}},
                         TCase{std::nullopt, exact, {"R\u00B2 = 0.2500", "CCC = 1.000\u00D710\u207B\u2075"}},
                         TCase{4, std::nullopt, {"n = 4"}}, TCase{std::nullopt, std::nullopt, {}}}) {
    TFigureDrawing drawing;
    drawing.separator = ',';
    const TFigureInput input = ComposePairsFigure({"t", expr, calc, std::nullopt, "m", c.count, c.exact}, drawing);
    std::vector<std::string> legend = c.legend;
    for (std::string& line : legend) {
      if (const std::size_t dot = line.find('.'); dot != std::string::npos) line[dot] = ',';
    }
    EXPECT_EQ(input.legend, legend);
    EXPECT_EQ(input.separator, ',');
    EXPECT_EQ(input.expr_title, "expr");
    EXPECT_EQ(input.calc_title, "m");
    EXPECT_EQ(input.expr.data(), expr.data());
  }
}

TEST(CellComposition, OneCellsPairsUnderItsModelAndSet) {
  const TStudyColumns columns = Columns(kExpr, {"A", "B"}, {kModelA, kModelB}, kLabels);
  const TStudy study = Study(columns);
  // Cells by model, then set: B's test set is the fourth.
  const TComposedFigure figure = ComposeCellFigure("study.csv", columns, study, 3, {});
  const TFigureInput& input = figure.input;
  EXPECT_EQ(input.title, "study.csv: B / test");
  EXPECT_TRUE(input.panels.empty());
  EXPECT_EQ(Values(input.expr), (std::vector<double>{3, 4, 5}));
  EXPECT_EQ(Values(input.calc), (std::vector<double>{3.5, 3, 6}));
  EXPECT_EQ(input.calc_title, "B");
  ASSERT_GE(input.legend.size(), 3u);
  EXPECT_EQ(input.legend[0], "n = 3");
  EXPECT_EQ(input.legend[1], "R\u00B2 = 0.6048");
  EXPECT_EQ(input.legend[2], "CCC = 0.6897");
}

TEST(Composition, SizeAndBandsAsDrawn) {
  const std::vector<double> expr = {1, 2, 3, 4}, calc = {3, 1, 5, 3};
  TFigureDrawing drawing;
  drawing.band_level = 0.95;
  drawing.size = TFigureExtent{640, 400};
  // A parity plot has no bands to draw.
  TFigureInput input = ComposePairsFigure(Unnamed(expr, calc), drawing);
  EXPECT_TRUE(input.bands.empty());
  EXPECT_EQ(input.width, 640);
  EXPECT_EQ(input.height, 400);
  drawing.kind = TFigureKind::BlandAltman;
  input = ComposePairsFigure(Unnamed(expr, calc), drawing);
  EXPECT_EQ(input.kind, TFigureKind::BlandAltman);
  ASSERT_EQ(input.bands.size(), 3u);
  EXPECT_EQ(input.bands, AgreementBands(expr, calc, 0.95));
  EXPECT_EQ(input.band_level, 0.95);
  // A study's panel is banded over the pairs of the set its legend
  // describes: A's three test pairs.
  const TStudyColumns columns = Columns(kExpr, {"A", "B"}, {kModelA, kModelB}, kLabels);
  const TComposedFigure figure = ComposeStudyFigure("s", columns, Study(columns), drawing);
  EXPECT_EQ(figure.input.panels.at(0).bands,
            AgreementBands(std::vector<double>{3, 4, 5}, std::vector<double>{2, 5, 4}, 0.95));
}

TEST(Composition, TitlesGivenNameTheFigureAndEveryPanelsAxes) {
  TFigureDrawing drawing;
  drawing.title = "Figure 2";
  drawing.expr_title = "measured pIC50";
  drawing.calc_title = "predicted";
  // Two models: the models' names title their panels, the calc title is
  // every panel's vertical axis.
  const TStudyColumns columns = Columns(kExpr, {"A", "B"}, {kModelA, kModelB}, kLabels);
  const TStudy study = Study(columns);
  const TComposedFigure figure = ComposeStudyFigure("study.csv", columns, study, drawing);
  EXPECT_EQ(figure.input.title, "Figure 2");
  EXPECT_EQ(figure.input.expr_title, "measured pIC50");
  const TFigurePage page = LayoutFigurePage(figure.input, NominalMeasure());
  EXPECT_EQ(page.texts.at(0).text, "Figure 2");
  const char* const models[] = {"A", "B"};
  for (std::size_t m = 0; m < 2; ++m) {
    const TFigure& panel = page.panels.at(m);
    EXPECT_EQ(panel.texts.at(0).text, models[m]);
    EXPECT_EQ(panel.texts.at(1).text, "measured pIC50");
    EXPECT_EQ(panel.texts.at(2).text, "predicted");
  }
  // Without them: the file's name, the header and each model's name.
  const TFigurePage plain =
      LayoutFigurePage(ComposeStudyFigure("study.csv", columns, study, {}).input, NominalMeasure());
  EXPECT_EQ(plain.texts.at(0).text, "study.csv");
  EXPECT_EQ(plain.panels.at(1).texts.at(1).text, "pIC50");
  EXPECT_EQ(plain.panels.at(1).texts.at(2).text, "B");
  // One model on its sets: the title heads its one panel.
  const TStudyColumns one = Columns(kExpr, {"A"}, {kModelA}, kLabels);
  const TFigure alone = LayoutFigure(ComposeStudyFigure("study.csv", one, Study(one), drawing).input, NominalMeasure());
  EXPECT_EQ(alone.texts.at(0).text, "Figure 2");
  EXPECT_EQ(alone.texts.at(2).text, "predicted");
  // Pairs alone, in a residual plot: calc across, calc − expr up.
  const std::vector<double> expr = {1, 2, 3, 4}, calc = {3, 1, 5, 3};
  drawing.kind = TFigureKind::Residuals;
  const TFigure pairs = LayoutFigure(ComposePairsFigure(Unnamed(expr, calc), drawing), NominalMeasure());
  EXPECT_EQ(pairs.texts.at(0).text, "Figure 2");
  EXPECT_EQ(pairs.texts.at(1).text, "predicted");
  EXPECT_EQ(pairs.texts.at(2).text, "predicted \u2212 measured pIC50");
}

TEST(Composition, DefaultSizeFollowsTheGridAndTheKind) {
  // 480 high per panel: square in a parity plot, 720 wide in the others;
  // PNG 1200 and 1800.
  const std::vector<double> expr = {1, 2, 3, 4}, calc = {3, 1, 5, 3};
  TFigureDrawing drawing;
  drawing.kind = TFigureKind::BlandAltman;
  const TFigureInput pairs = ComposePairsFigure(Unnamed(expr, calc), drawing);
  EXPECT_EQ(pairs.width, 720);
  EXPECT_EQ(pairs.height, 480);
  // Three models side by side.
  const TStudyColumns columns = Columns(kExpr, {"A", "B", "C"}, {kModelA, kModelB, kModelA}, kLabels);
  const TStudy study = Study(columns);
  drawing.kind = TFigureKind::Parity;
  drawing.format = TFigureFormat::Png;
  const TComposedFigure parity = ComposeStudyFigure("s", columns, study, drawing);
  EXPECT_EQ(parity.input.width, 3600);
  EXPECT_EQ(parity.input.height, 1200);
  drawing.kind = TFigureKind::Residuals;
  drawing.format = TFigureFormat::Svg;
  const TComposedFigure residuals = ComposeStudyFigure("s", columns, study, drawing);
  EXPECT_EQ(residuals.input.width, 2160);
  EXPECT_EQ(residuals.input.height, 480);
}

// Model A on three sets: training, test and validation.
const std::vector<double> kThreeExpr = {1, 2, 3, 4, 5, 6, 7, 8, 9};
const std::vector<double> kThreeCalc = {1.5, 2.5, 2, 5, 4, 7, 8, 7.5, 9.5};
const std::vector<std::string> kThreeLabels = {"train", "train",      "test",       "test",      "test",
                                               "cal",   "validation", "Validation", "validation"};

TEST(StudyComposition, TheLinesAndBandsAreTheNamedSetsAlone) {
  const TStudyColumns columns = Columns(kThreeExpr, {"A"}, {kThreeCalc}, kThreeLabels);
  const TStudy study = Study(columns);
  ASSERT_FALSE(study.problem);
  // Each set's own pairs, R² (composition_values.py) and bands
  // (composition_bands.py); the default is the first test set.
  struct TSetCase {
    std::optional<std::string> chosen;
    std::string name;
    std::vector<double> expr, calc;
    std::string r2;
    std::vector<std::pair<double, double>> bands;
  };
  const TSetCase cases[] = {
      {std::nullopt,
       "test",
       {3, 4, 5},
       {2, 5, 4},
       "R\u00B2 = 0.4286",
       {{-3.2017684866, 2.5351018199}, {-3.7211204371, 7.5807967068}, {-8.2474633734, 3.0544537705}}},
      {"validation",
       "validation",
       {7, 8, 9},
       {8, 7.5, 9.5},
       "R\u00B2 = 0.5192",
       {{-1.5639581835, 2.2306248502}, {-1.9074772095, 5.5680383157}, {-4.9013716491, 2.5741438762}}},
      {"training",
       "training",
       {1, 2, 6},
       {1.5, 2.5, 7},
       "R\u00B2 = 0.9997",
       {{-0.0504421217, 1.3837754550}, {-0.1802801093, 2.6451991767}, {-1.3118658434, 1.5136134426}}},
  };
  for (const TSetCase& c : cases) {
    TFigureDrawing drawing;
    drawing.kind = TFigureKind::BlandAltman;
    drawing.band_level = 0.95;
    drawing.statistics_set = c.chosen;
    const TComposedFigure figure = ComposeStudyFigure("three.csv", columns, study, drawing);
    ASSERT_EQ(figure.input.panels.size(), 1u);
    const TFigurePanelInput& panel = figure.input.panels[0];
    // Every set's points; the lines of the one the legend names.
    ASSERT_EQ(panel.series.size(), 3u) << c.name;
    EXPECT_EQ(panel.statistics_of, c.name);
    const std::span<const TFigureSeries> lines = StatisticsSeries(panel);
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0].name, c.name);
    EXPECT_EQ(Values(lines[0].expr), c.expr) << c.name;
    EXPECT_EQ(Values(lines[0].calc), c.calc) << c.name;
    ASSERT_FALSE(panel.legend.empty()) << c.name;
    EXPECT_EQ(panel.legend[0], c.r2);
    ASSERT_EQ(panel.bands.size(), 3u) << c.name;
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(panel.bands[i].first, c.bands[i].first, 1e-9) << c.name << " " << i;
      EXPECT_NEAR(panel.bands[i].second, c.bands[i].second, 1e-9) << c.name << " " << i;
    }
  }
}

TEST(FigureSetNamed, AsTheSetColumnsLabelsAreCompared) {
  const TStudyColumns columns = Columns(kThreeExpr, {"A"}, {kThreeCalc}, kThreeLabels);
  const TStudy study = Study(columns);
  TLabelLists fit;
  fit.training = {"fit"};
  fit.test = {"test", "validation"};
  struct TCase {
    std::string label;
    TLabelLists lists;
    std::optional<std::string> set;
  };
  for (const TCase& c :
       {TCase{"test", {}, "test"}, TCase{" TEST ", {}, "test"}, TCase{"Val", {}, std::nullopt},
        TCase{"validation", {}, "validation"}, TCase{"training", {}, "training"}, TCase{"Cal", {}, "training"},
        TCase{"tr", {}, "training"}, TCase{"ext", {}, std::nullopt}, TCase{"te st", {}, std::nullopt},
        TCase{"fit", fit, "training"}, TCase{"train", fit, std::nullopt}}) {
    EXPECT_EQ(FigureSetNamed(study, c.label, c.lists), c.set) << c.label;
  }
  EXPECT_EQ(NoFigureSetText("--figure-set", "ext\x1b", study),
            "--figure-set 'ext\\x1B' names no set; the sets are training, test and validation");
  const TStudyColumns plain = Columns(kExpr, {"A"}, {kModelA});
  EXPECT_EQ(NoFigureSetText("statistics_set", "test", Study(plain)),
            "statistics_set 'test' names no set: the table has no sets");
}

TEST(AgreementBands, TheBiasThenTheUpperAndLowerLimit) {
  // Four pairs: differences 2, −1, 2, −1, bias 0.5, sd sqrt(3), n 4. The
  // bias ± t sd / 2 with t(0.975, 3) = 3.182446305 from a table; the limits
  // 0.5 ± z sd, z = 1.959963985, each ± t · sd · sqrt(1/4 + z² / 6).
  const std::vector<double> expr = {1, 2, 3, 4};
  const std::vector<double> calc = {3, 1, 5, 3};
  const auto bands = AgreementBands(expr, calc, 0.95);
  const std::pair<double, double> expected[] = {
      {-2.2560793, 3.2560793}, {-1.3061132, 9.0956276}, {-8.0956276, 2.3061132}};
  ASSERT_EQ(bands.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(bands[i].first, expected[i].first, 1e-6) << i;
    EXPECT_NEAR(bands[i].second, expected[i].second, 1e-6) << i;
  }
  // Two pairs define no interval: no bands.
  EXPECT_TRUE(AgreementBands(std::vector<double>{1, 2}, std::vector<double>{2, 2}, 0.95).empty());
}

}  // namespace
}  // namespace velmora
