// The layout of the parity figure: nice ticks and their labels worked out by
// hand, the mapping of pairs, the lines, the legend and the density form.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "Figure.h"

namespace velmora {
namespace {

std::vector<std::string> Labels(const std::vector<TTick>& ticks) {
  std::vector<std::string> labels;
  for (const TTick& tick : ticks) labels.push_back(tick.label);
  return labels;
}

struct TTickCase {
  const char* name;
  long double lo, hi;
  char separator;
  std::vector<std::string> labels;
};

// Each case names the step chosen and why.
const TTickCase kTickCases[] = {
    // 0.5 would give 9 ticks, 1 gives 5, 2 gives 2.
    {"step1_four_fixture", 0.8L, 5.2L, '.', {"1", "2", "3", "4", "5"}},
    // 0.1 gives 11, 0.2 gives 6 (both ends included), 0.5 gives 3.
    {"step0.2_unit_range", 0.0L, 1.0L, '.', {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
    {"step0.2_comma", 0.0L, 1.0L, ',', {"0,0", "0,2", "0,4", "0,6", "0,8", "1,0"}},
    // 0.1 gives 7 with a true minus sign; 0.2 gives 3.
    {"step0.1_negative", -0.35L, 0.35L, '.', {"\u22120.3", "\u22120.2", "\u22120.1", "0.0", "0.1", "0.2", "0.3"}},
    // Both 1 (8 ticks) and 2 (4 ticks) fit: the larger step wins.
    {"larger_of_two_good_steps", 0.0L, 7.5L, '.', {"0", "2", "4", "6"}},
    // 2 gives 9 and 5 gives 3, both one away from 4..8: the larger step.
    {"tie_outside_the_band", 2.0L, 18.0L, '.', {"5", "10", "15"}},
    // 5·10^5 gives 7, 10^6 gives 4: steps from 10^6 on are scientific.
    {"scientific_large", 0.0L, 3.0e6L, '.', {"0", "1\u00D710\u2076", "2\u00D710\u2076", "3\u00D710\u2076"}},
    // 10^-4 still fixed, 10^-5 scientific with a superscript minus.
    {"fixed_small", 0.0L, 0.00045L, '.', {"0.0000", "0.0001", "0.0002", "0.0003", "0.0004"}},
    {"scientific_small",
     0.0L,
     0.000045L,
     '.',
     {"0", "1\u00D710\u207B\u2075", "2\u00D710\u207B\u2075", "3\u00D710\u207B\u2075", "4\u00D710\u207B\u2075"}},
    // 0.2 gives 6 ticks whose fixed texts have 10 characters, differing
    // only in the last two digits: labels less 10^7.
    {"long_labels_offset", 1.0e7L, 1.0e7L + 1, ',', {"0,0", "0,2", "0,4", "0,6", "0,8", "1,0"}},
    // 100 gives 4 ticks, 1000000100 to 1000000400 (10 digits): labels less
    // 10^9.
    {"long_labels_round_offset", 1.00000008e9L, 1.00000042e9L, '.', {"100", "200", "300", "400"}},
    // 10 gives 5 ticks; zero has no trailing zeros of the step.
    {"zero_with_step_ten", -2.0L, 42.0L, '.', {"0", "10", "20", "30", "40"}},
    {"zero_with_step_hundred", -210.0L, 210.0L, '.', {"\u2212200", "\u2212100", "0", "100", "200"}},
    // 10^6 from 3·10^6 on, far from narrow: scientific.
    {"long_labels_scientific",
     1.0e6L,
     9.0e6L,
     '.',
     {"2\u00D710\u2076", "4\u00D710\u2076", "6\u00D710\u2076", "8\u00D710\u2076"}},
};

class NiceTicksTest : public testing::TestWithParam<TTickCase> {};

TEST_P(NiceTicksTest, LabelsOfTheChosenStep) {
  const TTickCase& c = GetParam();
  EXPECT_EQ(Labels(NiceTicks(c.lo, c.hi, c.separator)), c.labels);
}

INSTANTIATE_TEST_SUITE_P(Ranges, NiceTicksTest, testing::ValuesIn(kTickCases),
                         [](const testing::TestParamInfo<TTickCase>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

TEST(NiceTicks, OffsetsAreFractionsOfTheRange) {
  const std::vector<TTick> ticks = NiceTicks(0.8L, 5.2L, '.');
  ASSERT_EQ(ticks.size(), 5u);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    EXPECT_NEAR(ticks[i].offset, (i + 1 - 0.8) / 4.4, 1e-15) << i;
  }
}

TEST(NiceTicks, OffsetTextForTheAxisTitle) {
  std::string offset = "stale";
  NiceTicks(0.8L, 5.2L, '.', &offset);
  EXPECT_EQ(offset, "");
  NiceTicks(1.0e7L, 1.0e7L + 1, ',', &offset);
  EXPECT_EQ(offset, "\u2212 10000000");
  // 10 characters as a fixed text: the scientific form.
  NiceTicks(1.00000008e9L, 1.00000042e9L, '.', &offset);
  EXPECT_EQ(offset, "\u2212 1\u00D710\u2079");
  // Ticks −100000000.5 … −100000000.0 (step 0.1): 10 digits, less −100000001.
  const std::vector<TTick> ticks = NiceTicks(-100000000.55L, -99999999.95L, '.', &offset);
  EXPECT_EQ(offset, "+ 100000001");
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks.front().label, "0.5");
  EXPECT_EQ(ticks.back().label, "1.0");
}

TEST(NiceTicks, ARangeOfOneUlpReadsAsSmallStepsFromARoundValue) {
  // 1 and 1 + 2^-52 widened by 5 %: [1 - 0.05u, 1 + 1.05u] with u = 2^-52
  // = 2.22e-16. Steps of 10^-17 give 25 ticks, 2·10^-17 12, 5·10^-17 5
  // (1 to 1 + 2·10^-16), 10^-16 3: 5·10^-17, labels less 1.
  const std::vector<double> values = {1.0, 1.0 + 0x1p-52};
  TFigureInput input;
  input.expr = values;
  input.calc = values;
  const TFigure figure = LayoutFigure(input, NominalMeasure());
  EXPECT_EQ(Labels(figure.ticks),
            (std::vector<std::string>{"0", "5\u00D710\u207B\u00B9\u2077", "1\u00D710\u207B\u00B9\u2076",
                                      "1.5\u00D710\u207B\u00B9\u2076", "2\u00D710\u207B\u00B9\u2076"}));
  ASSERT_GE(figure.texts.size(), 3u);
  EXPECT_EQ(figure.texts[1].text, "expr \u2212 1");
  EXPECT_EQ(figure.texts[2].text, "calc \u2212 1");
}

TEST(NiceTicks, NoneForAnEmptyOrUnboundedRange) {
  EXPECT_TRUE(NiceTicks(1, 1, '.').empty());
  EXPECT_TRUE(NiceTicks(2, 1, '.').empty());
  EXPECT_TRUE(NiceTicks(0, std::numeric_limits<long double>::infinity(), '.').empty());
}

// The fixture of the companion's tests: expr 1 2 3 4, calc 3 1 5 3.
const std::vector<double> kExpr = {1, 2, 3, 4};
const std::vector<double> kCalc = {3, 1, 5, 3};

TFigure FourPairs() {
  TFigureInput input;
  input.expr = kExpr;
  input.calc = kCalc;
  input.title = "four.txt";
  input.legend = {"n=4", "R2              = 0.1000"};
  return LayoutFigure(input, NominalMeasure());
}

TEST(LayoutFigure, SquarePlotAreaInsideTheFigure) {
  const TFigure figure = FourPairs();
  EXPECT_EQ(figure.width, 480);
  EXPECT_EQ(figure.height, 480);
  EXPECT_DOUBLE_EQ(figure.plot.width, figure.plot.height);
  EXPECT_GT(figure.plot.left, 0);
  EXPECT_GT(figure.plot.top, 0);
  EXPECT_LT(figure.plot.Right(), figure.width);
  EXPECT_LT(figure.plot.Bottom(), figure.height);
  // Room on every side for labels, no more than a third of the figure.
  EXPECT_GT(figure.plot.width, figure.width * 2 / 3);
}

TEST(LayoutFigure, RangeIsTheUnionWidenedByFivePercent) {
  // Union [1, 5], width 4, 0.2 on each side.
  const TFigure figure = FourPairs();
  EXPECT_NEAR(static_cast<double>(figure.lo), 0.8, 1e-15);
  EXPECT_NEAR(static_cast<double>(figure.hi), 5.2, 1e-15);
  EXPECT_EQ(Labels(figure.ticks), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST(LayoutFigure, OnePointPerPairAtItsValues) {
  const TFigure figure = FourPairs();
  const TBox& p = figure.plot;
  ASSERT_EQ(figure.points.size(), 4u);
  EXPECT_FALSE(figure.density);
  // (x − 0.8) / 4.4 of the side from the left, (y − 0.8) / 4.4 up from the bottom.
  const double fx[] = {0.2 / 4.4, 1.2 / 4.4, 2.2 / 4.4, 3.2 / 4.4};
  const double fy[] = {2.2 / 4.4, 0.2 / 4.4, 4.2 / 4.4, 2.2 / 4.4};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(figure.points[i].x, p.left + fx[i] * p.width, 1e-9) << i;
    EXPECT_NEAR(figure.points[i].y, p.Bottom() - fy[i] * p.height, 1e-9) << i;
  }
}

TEST(LayoutFigure, IdentityFromCornerToCorner) {
  const TFigure figure = FourPairs();
  EXPECT_EQ(figure.identity.from, (TXY{figure.plot.left, figure.plot.Bottom()}));
  EXPECT_EQ(figure.identity.to, (TXY{figure.plot.Right(), figure.plot.top}));
}

TEST(LayoutFigure, LeastSquaresLineOfCalcOnExpr) {
  // Means 2.5 and 3, Sxx = 5, Sxy = 2: calc = 2 + 0.4·expr, which runs from
  // 2.32 at 0.8 to 4.08 at 5.2, inside the range at both ends.
  const TFigure figure = FourPairs();
  ASSERT_TRUE(figure.least_squares);
  const TBox& p = figure.plot;
  EXPECT_NEAR(figure.least_squares->from.x, p.left, 1e-9);
  EXPECT_NEAR(figure.least_squares->from.y, p.Bottom() - 1.52 / 4.4 * p.height, 1e-9);
  EXPECT_NEAR(figure.least_squares->to.x, p.Right(), 1e-9);
  EXPECT_NEAR(figure.least_squares->to.y, p.Bottom() - 3.28 / 4.4 * p.height, 1e-9);
  EXPECT_FALSE(figure.dash.empty());
}

TEST(LayoutFigure, LeastSquaresLineClippedWhereItLeavesTheSquare) {
  // calc = 3·expr − 4 through (1, −1), (2, 2), (3, 5): range [−1.3, 5.3].
  // It meets the bottom (−1.3) at expr = 0.9 and the top (5.3) at 3.1.
  const std::vector<double> expr = {1, 2, 3}, calc = {-1, 2, 5};
  TFigureInput input;
  input.expr = expr;
  input.calc = calc;
  const TFigure figure = LayoutFigure(input, NominalMeasure());
  ASSERT_TRUE(figure.least_squares);
  const TBox& p = figure.plot;
  EXPECT_NEAR(figure.least_squares->from.x, p.left + 2.2 / 6.6 * p.width, 1e-9);
  EXPECT_NEAR(figure.least_squares->from.y, p.Bottom(), 1e-9);
  EXPECT_NEAR(figure.least_squares->to.x, p.left + 4.4 / 6.6 * p.width, 1e-9);
  EXPECT_NEAR(figure.least_squares->to.y, p.top, 1e-9);
}

TEST(LayoutFigure, TitlesAndTickLabelsAmongTheTexts) {
  const TFigure figure = FourPairs();
  std::vector<std::string> texts;
  for (const TText& text : figure.texts) texts.push_back(text.text);
  EXPECT_EQ(texts[0], "four.txt");
  EXPECT_EQ(texts[1], "expr");
  EXPECT_EQ(texts[2], "calc");
  EXPECT_TRUE(figure.texts[2].vertical);
  // The labels of both axes.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "3"), 2);
}

TEST(LayoutFigure, WideLabelsOnEverySecondTickAcrossOnly) {
  // Union [12345670.4, 12345677.6] widened to [12345670.04, 12345677.96]:
  // step 2 gives 3 ticks, step 1 gives 7 (12345671 … 12345677) of 8
  // characters, about 50 units wide, more than their ~48-unit spacing.
  const std::vector<double> expr = {12345670.4, 12345677.6}, calc = {12345671, 12345677};
  TFigureInput input;
  input.expr = expr;
  input.calc = calc;
  const TFigure figure = LayoutFigure(input, NominalMeasure());
  ASSERT_EQ(Labels(figure.ticks), (std::vector<std::string>{"12345671", "12345672", "12345673", "12345674", "12345675",
                                                            "12345676", "12345677"}));
  std::vector<std::string> across, up;
  for (const TText& text : figure.texts) {
    if (text.text.size() != 8) continue;
    (text.align == TAlign::Center ? across : up).push_back(text.text);
  }
  EXPECT_EQ(across, (std::vector<std::string>{"12345671", "12345673", "12345675", "12345677"}));
  EXPECT_EQ(up.size(), 7u);
}

TEST(LayoutFigure, LegendSplitsEachTextAtItsEqualsSign) {
  const TFigure figure = FourPairs();
  ASSERT_EQ(figure.legend.entries.size(), 2u);
  EXPECT_EQ(figure.legend.entries[0].text, "n=4");
  EXPECT_EQ(figure.legend.entries[0].label, "n");
  EXPECT_EQ(figure.legend.entries[0].value, "= 4");
  EXPECT_EQ(figure.legend.entries[1].text, "R2              = 0.1000");
  EXPECT_EQ(figure.legend.entries[1].label, "R2");
  EXPECT_EQ(figure.legend.entries[1].value, "= 0.1000");
  // The upper-left corner holds no pair.
  EXPECT_EQ(figure.legend.corner, TCorner::TopLeft);
}

TEST(LayoutFigure, LegendMovesToTheEmptyCorner) {
  // Pairs crowd the upper left; the lower right is empty.
  std::vector<double> expr, calc;
  for (int i = 0; i < 20; ++i) {
    expr.push_back(i * 0.01);
    calc.push_back(1 - i * 0.01);
  }
  expr.push_back(1);
  calc.push_back(0.9);
  TFigureInput input;
  input.expr = expr;
  input.calc = calc;
  EXPECT_EQ(LayoutFigure(input, NominalMeasure()).legend.corner, TCorner::BottomRight);
}

// Widths by the byte, regular or bold, unlike the nominal ones.
class TByteMeasure final : public TTextMeasure {
 public:
  explicit TByteMeasure(double regular, double bold) : regular_(regular), bold_(bold) {}
  double Advance(std::string_view text, double, bool bold) const override {
    return static_cast<double>(text.size()) * (bold ? bold_ : regular_);
  }

 private:
  double regular_, bold_;
};

TEST(LayoutFigure, DrawnTextsAndLegendTakeTheMeasuredWidths) {
  TFigureInput input;
  input.expr = kExpr;
  input.calc = kCalc;
  input.title = "four.txt";
  input.legend = {"n=4", "R2              = 0.1000"};
  const TFigure figure = LayoutFigure(input, TByteMeasure(5, 7));
  // The title is bold: 8 bytes of 7; "expr" 4 of 5.
  ASSERT_GE(figure.texts.size(), 2u);
  EXPECT_EQ(figure.texts[0].advance, 56);
  EXPECT_EQ(figure.texts[1].advance, 20);
  // Labels "n", "R2" (widest 10), values "= 4", "= 0.1000" (widest 40), keys
  // "identity", "least squares" (widest 65): max(10 + 4 + 40, 18 + 4 + 65)
  // plus 6 on each side; four lines of 13 plus 6 above and below.
  const TLegend& legend = figure.legend;
  ASSERT_EQ(legend.corner, TCorner::TopLeft);
  EXPECT_EQ(legend.box.left, legend.anchor.x);
  EXPECT_EQ(legend.box.top, legend.anchor.y);
  EXPECT_EQ(legend.box.width, 99);
  EXPECT_EQ(legend.box.height, 64);
  EXPECT_EQ(legend.text_left, legend.box.left + 6);
  EXPECT_EQ(legend.value_left, legend.text_left + 14);
  EXPECT_EQ(legend.key_left, legend.text_left + 22);
  // Capitals of 0.73 · 9.5 = 6.935 in the middle of each 13-unit slot: the
  // first baseline 6 + (13 + 6.935) / 2 below the top; the samples at half
  // the capitals' height above their keys' baselines.
  ASSERT_EQ(legend.baselines.size(), 4u);
  for (std::size_t line = 0; line < 4; ++line) {
    EXPECT_NEAR(legend.baselines[line], legend.box.top + 15.9675 + 13.0 * line, 1e-12) << line;
  }
  ASSERT_EQ(legend.sample_y.size(), 2u);
  EXPECT_NEAR(legend.sample_y[0], legend.baselines[2] - 3.4675, 1e-12);
  EXPECT_NEAR(legend.sample_y[1], legend.baselines[3] - 3.4675, 1e-12);
}

TEST(LayoutFigure, MeasuredLegendInTheLowerRightCorner) {
  std::vector<double> expr, calc;
  for (int i = 0; i < 20; ++i) {
    expr.push_back(i * 0.01);
    calc.push_back(1 - i * 0.01);
  }
  expr.push_back(1);
  calc.push_back(0.9);
  TFigureInput input;
  input.expr = expr;
  input.calc = calc;
  const TFigure figure = LayoutFigure(input, TByteMeasure(5, 5));
  // No entries: the keys alone, 18 + 4 + 65 wide plus 12; two lines of 13
  // plus 12; the box's far corner 8 inside the plot's.
  const TLegend& legend = figure.legend;
  ASSERT_EQ(legend.corner, TCorner::BottomRight);
  EXPECT_EQ(legend.box.width, 99);
  EXPECT_EQ(legend.box.height, 38);
  EXPECT_DOUBLE_EQ(legend.box.Right(), figure.plot.Right() - 8);
  EXPECT_DOUBLE_EQ(legend.box.Bottom(), figure.plot.Bottom() - 8);
}

TEST(LayoutFigure, MarginsAndCornerByTheNominalWidths) {
  // Far wider measured texts move neither the plot area nor the legend.
  TFigureInput input;
  input.expr = kExpr;
  input.calc = kCalc;
  input.legend = {"n=4", "R2              = 0.1000"};
  const TFigure nominal = LayoutFigure(input, NominalMeasure());
  const TFigure wide = LayoutFigure(input, TByteMeasure(40, 40));
  EXPECT_EQ(wide.plot.left, nominal.plot.left);
  EXPECT_EQ(wide.plot.top, nominal.plot.top);
  EXPECT_EQ(wide.plot.width, nominal.plot.width);
  EXPECT_EQ(wide.legend.corner, nominal.legend.corner);
  EXPECT_EQ(wide.legend.anchor, nominal.legend.anchor);
  // The nominal width: 0.62 of the size per character: "−0.5" has four code
  // points in six bytes.
  EXPECT_DOUBLE_EQ(NominalMeasure().Advance("\u22120.5", 10, false), 4 * 6.2);
}

TEST(LayoutFigure, SizeScalesEveryLength) {
  TFigureInput input;
  input.expr = kExpr;
  input.calc = kCalc;
  input.width = input.height = 1200;
  const TFigure large = LayoutFigure(input, NominalMeasure());
  const TFigure base = FourPairs();
  EXPECT_DOUBLE_EQ(large.unit, 2.5);
  EXPECT_NEAR(large.plot.width, 2.5 * base.plot.width, 1e-9);
  EXPECT_NEAR(large.point_radius, 2.5 * base.point_radius, 1e-12);
}

TEST(LayoutFigure, WideFigureCentresTheSquare) {
  TFigureInput input;
  input.expr = kExpr;
  input.calc = kCalc;
  input.width = 800;
  input.height = 480;
  const TFigure figure = LayoutFigure(input, NominalMeasure());
  EXPECT_DOUBLE_EQ(figure.plot.width, figure.plot.height);
  EXPECT_DOUBLE_EQ(figure.plot.width, FourPairs().plot.width);
  EXPECT_GT(figure.plot.left, 200);
}

TEST(LayoutFigure, DensityAboveTheThreshold) {
  // 15 000 pairs at (1, 1) and 15 000 at (2, 2): range [0.95, 2.05]; the
  // first fall into bin trunc(0.05 / 1.1 · 60) = 2 on both axes, the others
  // into bin trunc(1.05 / 1.1 · 60) = 57.
  std::vector<double> column(30000, 1.0);
  std::fill(column.begin() + 15000, column.end(), 2.0);
  TFigureInput input;
  input.expr = column;
  input.calc = column;
  const TFigure figure = LayoutFigure(input, NominalMeasure());
  ASSERT_TRUE(figure.density);
  EXPECT_TRUE(figure.points.empty());
  const TDensity& density = *figure.density;
  ASSERT_EQ(density.cells.size(), 2u);
  const double cell = figure.plot.width / kDensityBins;
  EXPECT_DOUBLE_EQ(density.cell_size, cell);
  EXPECT_EQ(density.cells[0].count, 15000);
  EXPECT_NEAR(density.cells[0].box.left, figure.plot.left + 2 * cell, 1e-9);
  EXPECT_NEAR(density.cells[0].box.top, figure.plot.Bottom() - 3 * cell, 1e-9);
  EXPECT_NEAR(density.cells[1].box.left, figure.plot.left + 57 * cell, 1e-9);
  EXPECT_EQ(density.max_count, 15000);
  // The fullest bin takes the light end of the scale.
  EXPECT_EQ(density.cells[1].colour, density.stops.back().colour);
  // The key: counts at the powers of ten up to 15 000, on a log scale.
  EXPECT_EQ(Labels(density.key_ticks), (std::vector<std::string>{"1", "10", "100", "1000", "10000"}));
  EXPECT_DOUBLE_EQ(density.key_ticks[0].offset, 0);
  EXPECT_NEAR(density.key_ticks[4].offset, std::log(10000.0) / std::log(15000.0) * density.key.height, 1e-9);
  EXPECT_GT(density.key.left, figure.plot.Right());
  EXPECT_LT(density.key.Right(), figure.width);
}

TEST(LayoutFigure, DensityCountsEveryPair) {
  std::vector<double> expr, calc;
  for (std::int64_t i = 0; i < 30000; ++i) {
    expr.push_back((i * 7919) % 1000 / 100.0);
    calc.push_back((i * 104729) % 1000 / 100.0);
  }
  TFigureInput input;
  input.expr = expr;
  input.calc = calc;
  const TFigure figure = LayoutFigure(input, NominalMeasure());
  ASSERT_TRUE(figure.density);
  std::int64_t total = 0;
  for (const TDensityCell& cell : figure.density->cells) total += cell.count;
  EXPECT_EQ(total, 30000);
}

TEST(LayoutFigure, PointsAtTheThreshold) {
  const std::vector<double> column(kDensityThreshold, 1.0);
  std::vector<double> calc = column;
  calc[0] = 2;
  TFigureInput input;
  input.expr = column;
  input.calc = calc;
  const TFigure figure = LayoutFigure(input, NominalMeasure());
  EXPECT_FALSE(figure.density);
  EXPECT_EQ(figure.points.size(), kDensityThreshold);
}

TEST(LegendTexts, TheRunsTextsThenTheRmseWithTheSeparator) {
  TFigureInput input;
  input.legend = {"n=4", "R2              = 0.2500"};
  EXPECT_EQ(LegendTexts(input), input.legend);
  // sqrt(10 / 4) = 1.58113883…
  input.rmse = 1.5811388300841898;
  input.separator = ',';
  EXPECT_EQ(LegendTexts(input), (std::vector<std::string>{"n=4", "R2              = 0.2500", "RMSE = 1,5811"}));
}

TEST(FigureTitle, LastComponentOfTheName) {
  EXPECT_EQ(FigureTitle("models/run 3/model1.txt"), "model1.txt");
  EXPECT_EQ(FigureTitle("model1.txt"), "model1.txt");
  EXPECT_EQ(FigureTitle("-"), "standard input");
}

TEST(DrawnName, RepairsBytesAndShowsControlCharacters) {
  EXPECT_EQ(DrawnName("caf\xE9.txt"), "caf\uFFFD.txt");
  // Tab, NUL and DEL as escapes.
  EXPECT_EQ(DrawnName(std::string("a\tb\0c\x7F", 6)), "a\\x09b\\x00c\\x7F");
  EXPECT_EQ(DrawnName("\u6A21\u578B"), "\u6A21\u578B");
  // The layout draws names so.
  TFigureInput input;
  input.title = "run\x01.txt";
  EXPECT_EQ(LayoutFigure(input, NominalMeasure()).texts[0].text, "run\\x01.txt");
}

struct TNumberCase {
  double value;
  char separator;
  const char* text;
};

TEST(LegendNumber, FourDecimalsUnlessFewerThanTwoSignificantDigits) {
  const TNumberCase cases[] = {
      {0.8071017048794825, '.', "0.8071"},
      {0.9977532297322599, '.', "0.9978"},
      // 2^-5 = 0.03125 exactly: the tie rounds away from zero, as the
      // number text of the page and the study table does.
      {0.03125, '.', "0.0313"},
      {-0.03125, '.', "\u22120.0313"},
      {1.5811388300841898, ',', "1,5811"},
      {-0.25, '.', "\u22120.2500"},
      {0, '.', "0"},
      // 0.0012: two significant digits; 0.00096 rounds to 0.0010, still two.
      {0.00123456, '.', "0.0012"},
      {0.00096, '.', "0.0010"},
      // 0.0009 and 0.0001 show one: 4 significant digits instead.
      {0.00094, '.', "0.0009400"},
      {0.000123456, '.', "0.0001235"},
      {1.23456e-6, ',', "1,235\u00D710\u207B\u2076"},
      // 9.99996 carries to 10.0000; large values keep 4 decimals up to 9
      // integer digits, then 4 significant digits.
      {9.99996, '.', "10.0000"},
      {12345.678, '.', "12345.6780"},
      {123456789.5, '.', "123456789.5000"},
      {2.5e12, '.', "2.500\u00D710\u00B9\u00B2"},
  };
  for (const TNumberCase& c : cases) EXPECT_EQ(LegendNumber(c.value, c.separator), c.text) << c.value;
}

TEST(StatisticsLegend, TypesetLabelsOfTheDefinedValues) {
  EXPECT_EQ(
      StatisticsLegend(4, 0.1, 0.2857142857142857, std::nullopt, 0.0378, '.'),
      (std::vector<std::string>{"n = 4", "R\u00B2 = 0.1000", "CCC = 0.2857", "\u27E8r\u00B2\u2098\u27E9 = 0.0378"}));
  EXPECT_EQ(StatisticsLegend(std::nullopt, std::nullopt, std::nullopt, -0.5, std::nullopt, ','),
            std::vector<std::string>{"IIC = \u22120,5000"});
}

TEST(GridOf, FewestEmptyCellsAmongRowsOfUpToTwiceAsManyColumnsPlusOne) {
  // 3: 1 x 3 holds them all (2 x 2 leaves a cell); 4: 1 x 4 is too wide, 2 x
  // 2; 5: 2 x 3 (one cell free, 1 x 5 too wide); 7: 2 x 4 (one free) before
  // 3 x 3 (two); 10: 2 x 5.
  const std::pair<std::size_t, TGrid> cases[] = {{1, {1, 1}}, {2, {2, 1}}, {3, {3, 1}}, {4, {2, 2}},
                                                 {5, {3, 2}}, {6, {3, 2}}, {7, {4, 2}}, {10, {5, 2}}};
  for (const auto& [panels, grid] : cases) {
    EXPECT_EQ(GridOf(panels).columns, grid.columns) << panels;
    EXPECT_EQ(GridOf(panels).rows, grid.rows) << panels;
  }
}

struct TGridCase {
  std::size_t panels;
  double width, height;
  TFigureKind kind;
  TGrid grid;
};

TEST(GridFor, TheGridOfTheWidestPanelsOfTheKindsShape) {
  // Each grid's fit: min(width / columns, aspect · (height − strip) / rows),
  // the title strip 26/480 of the smaller side of a cell.
  const TGridCase cases[] = {
      // 1 x 3: min(800, 800 − 43.3) against 2 x 2's min(1200, (800 − 26 · 400/480) / 2).
      {3, 2400, 800, TFigureKind::Parity, {3, 1}},
      // 1 x 4: min(500, 300 − 16.25) = 283.75 against 2 x 2's 145.9.
      {4, 2000, 300, TFigureKind::Parity, {4, 1}},
      // 2 x 2 (one cell free): 467 against 1 x 3's 320 and 3 x 1's 314.
      {3, 960, 960, TFigureKind::Parity, {2, 2}},
      // Two rows of one: min(480, (960 − 26) / 2) = 467 against 240.
      {2, 480, 960, TFigureKind::Parity, {1, 2}},
      // At 960 x 700 two squares side by side (480 against 340.5); wide
      // panels one above the other (1.5 · 340.5 = 510.8 against 480).
      {2, 960, 700, TFigureKind::Parity, {2, 1}},
      {2, 960, 700, TFigureKind::Residuals, {1, 2}},
      {2, 960, 700, TFigureKind::BlandAltman, {1, 2}},
      {1, 300, 2000, TFigureKind::Residuals, {1, 1}},
  };
  for (const TGridCase& c : cases) {
    const TGrid grid = GridFor(c.panels, c.width, c.height, c.kind);
    EXPECT_EQ(grid.columns, c.grid.columns) << c.panels << " at " << c.width << "x" << c.height;
    EXPECT_EQ(grid.rows, c.grid.rows) << c.panels << " at " << c.width << "x" << c.height;
  }
}

TEST(GridFor, AtTheDefaultSizeTheDefaultGrid) {
  for (const TFigureKind kind : {TFigureKind::Parity, TFigureKind::Residuals, TFigureKind::BlandAltman}) {
    for (const int side : {480, 1200}) {
      for (std::size_t panels = 1; panels <= 12; ++panels) {
        const auto [width, height] = DefaultFigureExtent(panels, kind, side);
        EXPECT_EQ(GridFor(panels, width, height, kind), GridOf(panels)) << panels << " panels at " << side;
      }
    }
  }
}

TEST(DefaultFigureExtent, PanelsOfTheSideSquareOrHalfAsWideAgain) {
  EXPECT_EQ(DefaultFigureExtent(1, TFigureKind::Parity, 480), std::make_pair(480, 480));
  EXPECT_EQ(DefaultFigureExtent(3, TFigureKind::Parity, 480), std::make_pair(1440, 480));
  EXPECT_EQ(DefaultFigureExtent(1, TFigureKind::Residuals, 480), std::make_pair(720, 480));
  EXPECT_EQ(DefaultFigureExtent(3, TFigureKind::Residuals, 480), std::make_pair(2160, 480));
  EXPECT_EQ(DefaultFigureExtent(5, TFigureKind::BlandAltman, 1200), std::make_pair(5400, 2400));
  EXPECT_EQ(DefaultFigureExtent(4, TFigureKind::Parity, 1200), std::make_pair(2400, 2400));
}

TEST(LayoutFigure, LegendInTheFreeCornerElseBesideThePlot) {
  // Range [-0.5, 10.5] for all three; each corner box (about 100 of the
  // 390-unit side, a quarter of the range) holds the pairs near its corner.
  const std::vector<double> ex_corners = {0, 0, 10, 10}, ca_corners = {0, 10, 0, 10};
  const std::vector<double> ex_three = {0, 10, 0, 5}, ca_three = {10, 0, 0, 5};
  const std::vector<double> ex_two = {0, 10, 2, 8}, ca_two = {10, 0, 2, 8};
  const auto layout = [](const std::vector<double>& expr, const std::vector<double>& calc) {
    TFigureInput input;
    input.expr = expr;
    input.calc = calc;
    input.legend = {"n = 4", "R\u00B2 = 0.1000"};
    return LayoutFigure(input, NominalMeasure());
  };
  // Upper left and lower right taken: the upper right is the first free one.
  EXPECT_EQ(layout(ex_two, ca_two).legend.corner, TCorner::TopRight);
  // Only the upper right free.
  EXPECT_EQ(layout(ex_three, ca_three).legend.corner, TCorner::TopRight);
  // Every corner holds a pair: right of the plot, inside the figure.
  const TFigure outside = layout(ex_corners, ca_corners);
  EXPECT_EQ(outside.legend.corner, TCorner::Outside);
  EXPECT_GT(outside.legend.box.left, outside.plot.Right());
  EXPECT_LE(outside.legend.box.Right(), outside.width);
  EXPECT_EQ(outside.legend.box.top, outside.plot.top);
  // The plot shrinks to make room, and stays square.
  EXPECT_LT(outside.plot.width, layout(ex_two, ca_two).plot.width);
  EXPECT_DOUBLE_EQ(outside.plot.width, outside.plot.height);
}

TEST(LayoutFigure, ResidualAndBlandAltmanPlotsTakeTheWidthParityStaysSquare) {
  // The margins do not depend on the width: 240 more units of width are
  // 240 more of the plot's, its height the same.
  for (const TFigureKind kind : {TFigureKind::Residuals, TFigureKind::BlandAltman}) {
    TFigureInput input;
    input.expr = kExpr;
    input.calc = kCalc;
    input.kind = kind;
    const TFigure square = LayoutFigure(input, NominalMeasure());
    input.width = 720;
    const TFigure wide = LayoutFigure(input, NominalMeasure());
    ASSERT_EQ(wide.legend.corner, square.legend.corner);
    EXPECT_DOUBLE_EQ(wide.plot.width, square.plot.width + 240);
    EXPECT_DOUBLE_EQ(wide.plot.height, square.plot.height);
    EXPECT_GT(wide.plot.width, wide.plot.height);
  }
}

TEST(LayoutFigure, ALegendBesideThePlotTakesItsRoomAndNoMore) {
  // Twenty legend lines make a box that reaches over the pairs near every
  // corner: the legend goes beside the plot.
  const auto layout = [](const std::vector<double>& expr, const std::vector<double>& calc, TFigureKind kind,
                         double width) {
    TFigureInput input;
    input.expr = expr;
    input.calc = calc;
    input.kind = kind;
    input.legend.assign(20, "n = 4");
    input.width = width;
    return LayoutFigure(input, NominalMeasure());
  };
  const std::vector<double> ex_corners = {0, 0, 10, 10}, ca_corners = {0, 10, 0, 10};
  // A square plot as high as the figure allows: the plot and its legend
  // centred together, 120 units further right in a figure 240 wider.
  const TFigure parity = layout(ex_corners, ca_corners, TFigureKind::Parity, 960);
  const TFigure wider = layout(ex_corners, ca_corners, TFigureKind::Parity, 1200);
  ASSERT_EQ(parity.legend.corner, TCorner::Outside);
  ASSERT_EQ(wider.legend.corner, TCorner::Outside);
  EXPECT_DOUBLE_EQ(wider.plot.width, parity.plot.width);
  EXPECT_NEAR(wider.plot.left - parity.plot.left, 120, 1e-9);
  EXPECT_NEAR(wider.legend.box.left - wider.plot.Right(), 12, 1e-9);
  // Residuals at calc 0 and 10, residuals ±5 about their mean 0: the plot
  // takes the width the legend leaves, which ends 20 units (5 gaps) inside
  // the figure, 12 units right of the plot.
  const std::vector<double> ex_residuals = {5, -5, 15, 5}, ca_residuals = {0, 0, 10, 10};
  const TFigure residuals = layout(ex_residuals, ca_residuals, TFigureKind::Residuals, 960);
  ASSERT_EQ(residuals.legend.corner, TCorner::Outside);
  EXPECT_NEAR(residuals.legend.box.Right(), 940, 1e-9);
  EXPECT_NEAR(residuals.legend.box.left - residuals.plot.Right(), 12, 1e-9);
}

TEST(LayoutFigure, TitlesShortenWithinTheFigure) {
  const TFigure figure = FourPairs();
  // The title centred on the plot, 8 units from the nearer edge (the right
  // one: the left margin holds the vertical axis); the axis titles within
  // the side.
  const double middle = figure.plot.left + figure.plot.width / 2;
  EXPECT_DOUBLE_EQ(figure.texts[0].max_width, 2 * (480 - middle) - 16);
  EXPECT_DOUBLE_EQ(figure.texts[1].max_width, figure.plot.width);
  EXPECT_DOUBLE_EQ(figure.texts[2].max_width, figure.plot.width);
}

TEST(LayoutFigure, ResidualsAgainstCalcWithLinesAtTwoDeviations) {
  // Four pairs: residuals 2, -1, 2, -1 against calc 3, 1, 5, 3; mean 0.5,
  // sample deviation sqrt(4 · 1.5² / 3) = sqrt(3). Lines at 0 and ±2·sqrt(3);
  // the vertical range ±2.2·sqrt(3) once widened, the horizontal [0.8, 5.2].
  TFigureInput input;
  input.expr = kExpr;
  input.calc = kCalc;
  input.kind = TFigureKind::Residuals;
  const TFigure figure = LayoutFigure(input, NominalMeasure());
  const double root3 = std::sqrt(3.0);
  EXPECT_NEAR(static_cast<double>(figure.lo), 0.8, 1e-15);
  EXPECT_NEAR(static_cast<double>(figure.hi), 5.2, 1e-15);
  EXPECT_NEAR(static_cast<double>(figure.y_lo), -2.2 * root3, 1e-15);
  EXPECT_NEAR(static_cast<double>(figure.y_hi), 2.2 * root3, 1e-15);
  const TBox& p = figure.plot;
  EXPECT_NEAR(figure.identity.from.y, p.Bottom() - 0.5 * p.height, 1e-9);
  EXPECT_EQ(figure.identity.from.x, p.left);
  EXPECT_EQ(figure.identity.to.x, p.Right());
  EXPECT_FALSE(figure.least_squares);
  ASSERT_EQ(figure.limits.size(), 2u);
  EXPECT_NEAR(figure.limits[0].from.y, p.Bottom() - 4.2 / 4.4 * p.height, 1e-9);
  EXPECT_NEAR(figure.limits[1].from.y, p.Bottom() - 0.2 / 4.4 * p.height, 1e-9);
  // The first pair (1, 3): residual 2 at calc 3.
  ASSERT_EQ(figure.points.size(), 4u);
  EXPECT_NEAR(figure.points[0].x, p.left + 2.2 / 4.4 * p.width, 1e-9);
  EXPECT_NEAR(figure.points[0].y, p.Bottom() - (2 + 2.2 * root3) / (4.4 * root3) * p.height, 1e-9);
  EXPECT_EQ(figure.texts[1].text, "calc");
  EXPECT_EQ(figure.texts[2].text, "calc \u2212 expr");
  EXPECT_EQ(figure.legend.line_keys, (std::vector<std::string>{"zero", "\u00B12 s"}));
}

TEST(LayoutFigure, BlandAltmanDifferenceAgainstMeanWithLimitsOfAgreement) {
  // Means 2, 1.5, 4, 3.5 (range [1.5, 4] widened to [1.375, 4.125]);
  // differences as above: bias 0.5, limits 0.5 ± z·sqrt(3) with z =
  // 1.959963985, the range 0.5 ± 1.1 · z·sqrt(3).
  TFigureInput input;
  input.expr = kExpr;
  input.calc = kCalc;
  input.kind = TFigureKind::BlandAltman;
  const TFigure figure = LayoutFigure(input, NominalMeasure());
  const double half = 1.959963984540054 * std::sqrt(3.0);
  EXPECT_NEAR(static_cast<double>(figure.lo), 1.375, 1e-15);
  EXPECT_NEAR(static_cast<double>(figure.hi), 4.125, 1e-15);
  EXPECT_NEAR(static_cast<double>(figure.y_lo), 0.5 - 1.1 * half, 1e-15);
  EXPECT_NEAR(static_cast<double>(figure.y_hi), 0.5 + 1.1 * half, 1e-15);
  const TBox& p = figure.plot;
  EXPECT_NEAR(figure.identity.from.y, p.Bottom() - 0.5 * p.height, 1e-9);
  ASSERT_EQ(figure.limits.size(), 2u);
  EXPECT_NEAR(figure.limits[0].from.y, p.Bottom() - 2.1 / 2.2 * p.height, 1e-9);
  EXPECT_NEAR(figure.limits[1].from.y, p.Bottom() - 0.1 / 2.2 * p.height, 1e-9);
  EXPECT_NEAR(figure.points[1].x, p.left + 0.125 / 2.75 * p.width, 1e-9);
  EXPECT_EQ(figure.texts[1].text, "mean of expr and calc");
  EXPECT_EQ(figure.texts[2].text, "calc \u2212 expr");
  EXPECT_TRUE(figure.bands.empty());

  // With the intervals of the bias and the limits (worked out in the
  // companion's figure tests): bands across the plot, which the range
  // takes in, [-8.0956276, 9.0956276], centred on 0.5, widened to
  // 0.5 ± 1.1 · 8.5956276; and a key for them.
  input.bands = {{-2.2560793, 3.2560793}, {-1.3061132, 9.0956276}, {-8.0956276, 2.3061132}};
  input.band_level = 0.95;
  const TFigure banded = LayoutFigure(input, NominalMeasure());
  const double lo = 0.5 - 1.1 * 8.5956276, range = 2.2 * 8.5956276;
  EXPECT_NEAR(static_cast<double>(banded.y_lo), lo, 1e-12);
  ASSERT_EQ(banded.bands.size(), 3u);
  const TBox& q = banded.plot;
  EXPECT_NEAR(banded.bands[0].top, q.Bottom() - (3.2560793 - lo) / range * q.height, 1e-9);
  EXPECT_NEAR(banded.bands[0].Bottom(), q.Bottom() - (-2.2560793 - lo) / range * q.height, 1e-9);
  EXPECT_NEAR(banded.bands[1].top, q.top + 0.05 / 1.1 * q.height, 1e-6);
  EXPECT_EQ(banded.bands[2].left, q.left);
  EXPECT_EQ(banded.bands[2].width, q.width);
  EXPECT_EQ(banded.legend.line_keys.back(), "95 % confidence intervals");
}

// Two sets of one model: training (1, 1), (2, 3), (3, 2); test (4, 4), (5, 6).
const std::vector<double> kTrainExpr = {1, 2, 3}, kTrainCalc = {1, 3, 2};
const std::vector<double> kTestExpr = {4, 5}, kTestCalc = {4, 6};

TFigurePanelInput TwoSets(const std::string& title) {
  TFigurePanelInput panel;
  panel.title = title;
  panel.series = {{"training", kTrainExpr, kTrainCalc}, {"test", kTestExpr, kTestCalc}};
  panel.statistics_of = "test";
  panel.legend = {"R\u00B2 = 1.0000"};
  return panel;
}

TEST(LayoutFigure, SetsInColoursAndMarkersOfTheirOwn) {
  TFigureInput input;
  input.panels = {TwoSets("study.csv")};
  const TFigure figure = LayoutFigure(input, NominalMeasure());
  // Okabe-Ito blue (0, 114, 178) circles, then orange (230, 159, 0)
  // triangles.
  ASSERT_EQ(figure.series.size(), 2u);
  EXPECT_EQ(figure.series[0].colour, (TRgb{0, 114 / 255.0, 178 / 255.0}));
  EXPECT_EQ(figure.series[0].marker, TMarker::Circle);
  EXPECT_EQ(figure.series[1].colour, (TRgb{230 / 255.0, 159 / 255.0, 0}));
  EXPECT_EQ(figure.series[1].marker, TMarker::Triangle);
  EXPECT_EQ(figure.point_series, (std::vector<std::uint8_t>{0, 0, 0, 1, 1}));
  // Union [1, 6] widened to [0.75, 6.25]: the test pair (5, 6).
  const TBox& p = figure.plot;
  EXPECT_NEAR(figure.points[4].x, p.left + 4.25 / 5.5 * p.width, 1e-9);
  EXPECT_NEAR(figure.points[4].y, p.Bottom() - 5.25 / 5.5 * p.height, 1e-9);
  EXPECT_EQ(figure.legend.series_keys, (std::vector<std::string>{"training (n = 3)", "test (n = 2)"}));
  ASSERT_EQ(figure.legend.entries.size(), 2u);
  EXPECT_EQ(figure.legend.entries[0].label, "statistics of test");
  EXPECT_EQ(figure.legend.entries[1].text, "R\u00B2 = 1.0000");
  // Two keys, two entries, two line keys; a marker beside each set's key.
  EXPECT_EQ(figure.legend.baselines.size(), 6u);
  EXPECT_EQ(figure.legend.marker_y.size(), 2u);
  EXPECT_EQ(figure.texts[0].text, "study.csv");
}

// The lines of the set the legend names, worked out from that set's pairs
// alone; drawn in its colour while the other set's points are drawn too.
TEST(LayoutFigure, TheLinesAreTheNamedSetsInItsColour) {
  const TRgb blue{0, 114 / 255.0, 178 / 255.0}, orange{230 / 255.0, 159 / 255.0, 0};
  const auto laid = [](const std::string& set, TFigureKind kind) {
    TFigureInput input;
    input.kind = kind;
    input.panels = {TwoSets("study.csv")};
    input.panels[0].statistics_of = set;
    return LayoutFigure(input, NominalMeasure());
  };
  // Parity on [0.75, 6.25]: training's calc = 1 + expr / 2 from 1.375 to
  // 4.125 across the plot; test's calc = 2 expr − 4, from the bottom at
  // expr 2.375 to the top at 5.125.
  const TFigure training = laid("training", TFigureKind::Parity);
  const TBox& p = training.plot;
  ASSERT_TRUE(training.least_squares);
  EXPECT_NEAR(training.least_squares->from.x, p.left, 1e-9);
  EXPECT_NEAR(training.least_squares->from.y, p.Bottom() - 0.625 / 5.5 * p.height, 1e-9);
  EXPECT_NEAR(training.least_squares->to.x, p.Right(), 1e-9);
  EXPECT_NEAR(training.least_squares->to.y, p.Bottom() - 3.375 / 5.5 * p.height, 1e-9);
  EXPECT_EQ(training.style.statistics, blue);
  const TFigure test = laid("test", TFigureKind::Parity);
  ASSERT_TRUE(test.least_squares);
  EXPECT_NEAR(test.least_squares->from.x, p.left + 1.625 / 5.5 * p.width, 1e-9);
  EXPECT_NEAR(test.least_squares->from.y, p.Bottom(), 1e-9);
  EXPECT_NEAR(test.least_squares->to.x, p.left + 4.375 / 5.5 * p.width, 1e-9);
  EXPECT_NEAR(test.least_squares->to.y, p.top, 1e-9);
  EXPECT_EQ(test.style.statistics, orange);

  // Test's residuals 0 and 1: deviation sqrt(1/2), lines at ±sqrt(2), which
  // set the range (±1.1·sqrt(2)) over the training residuals 0, 1, −1.
  const TFigure residuals = laid("test", TFigureKind::Residuals);
  const double root2 = std::sqrt(2.0);
  EXPECT_NEAR(static_cast<double>(residuals.y_hi), 1.1 * root2, 1e-15);
  ASSERT_EQ(residuals.limits.size(), 2u);
  const TBox& r = residuals.plot;
  EXPECT_NEAR(residuals.limits[0].from.y, r.Bottom() - 2.1 / 2.2 * r.height, 1e-9);
  EXPECT_NEAR(residuals.limits[1].from.y, r.Bottom() - 0.1 / 2.2 * r.height, 1e-9);

  // Bland-Altman: test's differences 0 and 1, bias 0.5 and limits 0.5 ±
  // z·sqrt(1/2); the range from training's −1 to the upper limit, widened.
  const TFigure agreement = laid("test", TFigureKind::BlandAltman);
  const double upper = 0.5 + 1.959963984540054 * std::sqrt(0.5), lower = 0.5 - 1.959963984540054 * std::sqrt(0.5);
  const double pad = 0.05 * (upper + 1);
  EXPECT_NEAR(static_cast<double>(agreement.y_lo), -1 - pad, 1e-15);
  EXPECT_NEAR(static_cast<double>(agreement.y_hi), upper + pad, 1e-15);
  const TBox& a = agreement.plot;
  const auto at = [&](double level) { return a.Bottom() - (level + 1 + pad) / (upper + 1 + 2 * pad) * a.height; };
  EXPECT_NEAR(agreement.identity.from.y, at(0.5), 1e-9);
  ASSERT_EQ(agreement.limits.size(), 2u);
  EXPECT_NEAR(agreement.limits[0].from.y, at(upper), 1e-9);
  EXPECT_NEAR(agreement.limits[1].from.y, at(lower), 1e-9);
  EXPECT_EQ(agreement.style.statistics, orange);
}

TEST(LayoutFigure, LinesInTheirOwnColoursWhenNoOtherSetIsDrawn) {
  // The one set with pairs, or statistics of no set drawn: the lines keep
  // the colours of a figure without sets, and a name that is no set's
  // leaves every set's pairs to the lines.
  const std::vector<double> none;
  TFigureInput input;
  input.panels = {TwoSets("study.csv")};
  input.panels[0].series[0] = {"training", none, none};
  EXPECT_FALSE(LayoutFigure(input, NominalMeasure()).style.statistics);
  input.panels = {TwoSets("study.csv")};
  input.panels[0].statistics_of = "validation";
  const TFigure pooled = LayoutFigure(input, NominalMeasure());
  EXPECT_FALSE(pooled.style.statistics);
  // All five pairs: means 3 and 3.2, Sxx = 10, Sxy = 11, calc = 1.1 expr −
  // 0.1, which meets the bottom (0.75) at expr 0.85 / 1.1.
  ASSERT_TRUE(pooled.least_squares);
  const TBox& p = pooled.plot;
  EXPECT_NEAR(pooled.least_squares->from.x, p.left + (0.85 / 1.1 - 0.75) / 5.5 * p.width, 1e-9);
  EXPECT_NEAR(pooled.least_squares->from.y, p.Bottom(), 1e-9);
}

TEST(LayoutFigurePage, OnePanelPerModelOnOneRange) {
  // Three models: a grid of two by two below the file's name; every panel
  // on the union of all pairs, [0.75, 6.25] with the third model's (1, 6).
  const std::vector<double> one = {1}, six = {6};
  TFigureInput input;
  input.title = "study.csv";
  input.width = 960;
  input.height = 960;
  input.panels = {TwoSets("pred_RF"), TwoSets("pred_SVM"), TFigurePanelInput{}};
  input.panels[2].title = "pred_NN";
  input.panels[2].series = {{"training", one, six}};
  const TFigurePage page = LayoutFigurePage(input, NominalMeasure());
  ASSERT_EQ(page.panels.size(), 3u);
  ASSERT_EQ(page.texts.size(), 1u);
  EXPECT_EQ(page.texts[0].text, "study.csv");
  const char* const titles[] = {"pred_RF", "pred_SVM", "pred_NN"};
  for (std::size_t i = 0; i < 3; ++i) {
    const TFigure& panel = page.panels[i];
    EXPECT_EQ(panel.texts[0].text, titles[i]);
    EXPECT_NEAR(static_cast<double>(panel.lo), 0.75, 1e-15) << i;
    EXPECT_NEAR(static_cast<double>(panel.hi), 6.25, 1e-15) << i;
    EXPECT_EQ(Labels(panel.ticks), Labels(page.panels[0].ticks)) << i;
    EXPECT_EQ(panel.plot.width, page.panels[0].plot.width) << i;
  }
  // Columns side by side, the third panel below the first.
  EXPECT_NEAR(page.panels[1].plot.left - page.panels[0].plot.left, 480, 1e-9);
  EXPECT_EQ(page.panels[2].plot.left, page.panels[0].plot.left);
  EXPECT_GT(page.panels[2].plot.top, page.panels[0].plot.Bottom());
  EXPECT_LT(page.panels[2].plot.Bottom(), 960);
}

TEST(LayoutFigurePage, PanelsMatchWhenOneLegendGoesBesideItsPlot) {
  // The first model has pairs in every corner of the shared range [-0.5,
  // 10.5], the second only in the middle: both legends go beside their
  // plots, which keep one size.
  const std::vector<double> corners_x = {0, 0, 10, 10}, corners_y = {0, 10, 0, 10};
  const std::vector<double> middle = {5, 5.5};
  TFigureInput input;
  input.width = 960;
  input.height = 480;
  input.panels.resize(2);
  input.panels[0].series = {{"", corners_x, corners_y}};
  input.panels[0].legend = {"n = 4"};
  input.panels[1].series = {{"", middle, middle}};
  input.panels[1].legend = {"n = 2", "R\u00B2 = 1.0000"};
  const TFigurePage page = LayoutFigurePage(input, NominalMeasure());
  ASSERT_EQ(page.panels.size(), 2u);
  for (const TFigure& panel : page.panels) {
    EXPECT_EQ(panel.legend.corner, TCorner::Outside);
    EXPECT_GT(panel.legend.box.left, panel.plot.Right());
  }
  EXPECT_DOUBLE_EQ(page.panels[0].plot.width, page.panels[1].plot.width);
  // The second panel alone keeps its legend inside.
  input.panels.erase(input.panels.begin());
  EXPECT_NE(LayoutFigure(input, NominalMeasure()).legend.corner, TCorner::Outside);
}

TFigureInput ModelsOnSets(std::size_t models, double width, double height) {
  TFigureInput input;
  input.title = "study.csv";
  input.width = width;
  input.height = height;
  for (std::size_t m = 0; m < models; ++m) input.panels.push_back(TwoSets("model " + std::to_string(m + 1)));
  return input;
}

TEST(LayoutFigurePage, FivePanelsInTwoRowsOfThreeTheLineKeysInTheFreeCell) {
  // 1440 x 960: cells of 480 by (960 − 26) / 2 = 467 below the title strip.
  const TFigurePage page = LayoutFigurePage(ModelsOnSets(5, 1440, 960), NominalMeasure());
  ASSERT_EQ(page.panels.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const TFigure& panel = page.panels[i];
    EXPECT_NEAR(panel.plot.left - page.panels[i % 3].plot.left, 0, 1e-9) << i;
    EXPECT_NEAR(panel.plot.left - page.panels[0].plot.left, 480.0 * (i % 3), 1e-9) << i;
    EXPECT_NEAR(panel.plot.top - page.panels[0].plot.top, 467.0 * (i / 3), 1e-9) << i;
    // Each panel keys its sets; the lines' keys are drawn once.
    EXPECT_EQ(panel.legend.series_keys.size(), 2u) << i;
    EXPECT_TRUE(panel.legend.line_keys.empty()) << i;
  }
  ASSERT_TRUE(page.key);
  const TLegend& key = page.key->legend;
  EXPECT_EQ(key.line_keys, (std::vector<std::string>{"identity", "least squares"}));
  EXPECT_TRUE(key.series_keys.empty());
  EXPECT_TRUE(key.entries.empty());
  // Centred in the sixth cell, [960, 1440] by [493, 960].
  EXPECT_NEAR(key.box.left + key.box.width / 2, 1200, 1e-9);
  EXPECT_NEAR(key.box.top + key.box.height / 2, 26 + 1.5 * 467, 1e-9);
  EXPECT_EQ(key.sample_y.size(), 2u);

  // Four panels fill a 2 x 2 grid: each keeps its lines' keys.
  const TFigurePage full = LayoutFigurePage(ModelsOnSets(4, 960, 960), NominalMeasure());
  EXPECT_FALSE(full.key);
  for (const TFigure& panel : full.panels) EXPECT_EQ(panel.legend.line_keys.size(), 2u);
}

TEST(LayoutFigurePage, AWideShortFigureOfFourPanelsInOneRow) {
  const TFigurePage page = LayoutFigurePage(ModelsOnSets(4, 2000, 300), NominalMeasure());
  ASSERT_EQ(page.panels.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(page.panels[i].plot.top, page.panels[0].plot.top) << i;
    EXPECT_NEAR(page.panels[i].plot.left - page.panels[0].plot.left, 500.0 * i, 1e-9) << i;
  }
  EXPECT_FALSE(page.key);
}

}  // namespace
}  // namespace velmora
