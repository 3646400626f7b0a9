// The Williams plot: standardised residual against leverage with its limits
// at ±limit and h*, the sets' points, the ids of the rows outside the limits
// (the farthest first, at most 12, none over another), a panel per model from
// the neutral input, and its pixels. Expected positions are worked out by hand
// in the comments.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "FigureCairo.h"
#include "FigureComposition.h"

namespace velmora {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One model, h* = 0.5, limit 3: c is out by its residual (3.5 / 3 = 1.167),
// d by its leverage (0.6 / 0.5 = 1.2), e by both (4 / 3 = 1.333 beats
// 0.4 / 0.5); a and b are inside; f has no leverage and is left out.
TWilliamsStudy OneModel() {
  TWilliamsStudy study;
  study.title = "bbb.csv";
  study.expr_name = "logBB";
  TWilliamsModel model;
  model.model = "ridge";
  model.warning_leverage = 0.5;
  model.rows = {{"training", 0.1, 0.5, "a"}, {"training", 0.2, -1.0, "b"}, {"training", 0.3, 3.5, "c"},
                {"test", 0.6, 1.0, "d"},     {"test", 0.4, -4.0, "e"},     {"test", kNaN, 1.0, "f"}};
  study.models = {model};
  return study;
}

TFigureDrawing Drawing(int width, int height) {
  TFigureDrawing drawing;
  drawing.format = TFigureFormat::Png;
  drawing.size = TFigureExtent{width, height};
  return drawing;
}

std::vector<std::string> LabelTexts(const TFigure& figure) {
  std::vector<std::string> texts;
  for (const TText& label : figure.labels) texts.push_back(label.text);
  return texts;
}

TBox LabelBox(const TText& label) {
  const double height = 0.73 * label.size;
  return {label.at.x, label.at.y - height, label.advance, height};
}

bool Overlap(const TBox& a, const TBox& b) {
  return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

TEST(WilliamsLayout, ResidualAgainstLeverageWithLimitsAndTheOutsideRowsLabelled) {
  const TComposedFigure composed = ComposeWilliamsFigure(OneModel(), Drawing(960, 640));
  const TFigure figure = LayoutFigure(composed.input, NominalMeasure());
  EXPECT_EQ(figure.kind, TFigureKind::Williams);
  // x: the leverages 0.1 .. 0.6 with 0 and h* = 0.5, [0, 0.6] widened by
  // 0.03; y: residuals -4 .. 3.5 with ±3, widened by 0.375.
  EXPECT_NEAR(static_cast<double>(figure.lo), -0.03, 1e-15);
  EXPECT_NEAR(static_cast<double>(figure.hi), 0.63, 1e-15);
  EXPECT_NEAR(static_cast<double>(figure.y_lo), -4.375, 1e-15);
  EXPECT_NEAR(static_cast<double>(figure.y_hi), 3.875, 1e-15);
  const TBox& p = figure.plot;
  // The zero line, then +3, -3 across, and h* from bottom to top.
  EXPECT_NEAR(figure.identity.from.y, p.Bottom() - 4.375 / 8.25 * p.height, 1e-9);
  ASSERT_EQ(figure.limits.size(), 3u);
  EXPECT_NEAR(figure.limits[0].from.y, p.Bottom() - 7.375 / 8.25 * p.height, 1e-9);
  EXPECT_NEAR(figure.limits[1].from.y, p.Bottom() - 1.375 / 8.25 * p.height, 1e-9);
  const double h_x = p.left + 0.53 / 0.66 * p.width;
  EXPECT_NEAR(figure.limits[2].from.x, h_x, 1e-9);
  EXPECT_NEAR(figure.limits[2].to.x, h_x, 1e-9);
  EXPECT_DOUBLE_EQ(figure.limits[2].from.y, p.Bottom());
  EXPECT_DOUBLE_EQ(figure.limits[2].to.y, p.top);
  // Five points, by set; the first at leverage 0.1, residual 0.5.
  ASSERT_EQ(figure.points.size(), 5u);
  EXPECT_EQ(figure.point_series, (std::vector<std::uint8_t>{0, 0, 0, 1, 1}));
  EXPECT_NEAR(figure.points[0].x, p.left + 0.13 / 0.66 * p.width, 1e-9);
  EXPECT_NEAR(figure.points[0].y, p.Bottom() - 4.875 / 8.25 * p.height, 1e-9);
  // The farthest first; the sign convention on the vertical axis.
  EXPECT_EQ(LabelTexts(figure), (std::vector<std::string>{"e", "d", "c"}));
  EXPECT_EQ(figure.texts[1].text, "leverage");
  EXPECT_EQ(figure.texts[2].text, "standardised residual (ridge \u2212 logBB) / s");
  EXPECT_EQ(figure.legend.line_keys, (std::vector<std::string>{"zero", "limits (\u00B13, h*)"}));
  ASSERT_EQ(figure.legend.entries.size(), 1u);
  EXPECT_EQ(figure.legend.entries[0].text, "h* = 0.5000");
  // Each label beside its own point: e's at leverage 0.4, residual -4.
  const TXY e{p.left + 0.43 / 0.66 * p.width, p.Bottom() - 0.375 / 8.25 * p.height};
  const TBox box = LabelBox(figure.labels[0]);
  EXPECT_LT(std::hypot(box.left + box.width / 2 - e.x, box.top + box.height / 2 - e.y), 4 * box.height);
}

TEST(WilliamsLayout, AtMostTwelveLabelsTheFarthestFirstNoneOverAnother) {
  // 20 rows out by their residuals ±(3.1 + 0.1 k) at leverage 0.05 k,
  // without h*: the twelve labelled are k = 19 down to 8.
  TWilliamsStudy spread;
  spread.title = "t";
  TWilliamsModel model;
  model.model = "m";
  for (int k = 0; k < 20; ++k) {
    const double residual = (k % 2 == 0 ? 1 : -1) * (3.1 + 0.1 * k);
    model.rows.push_back({"", 0.05 * k, residual, "k" + std::to_string(k)});
  }
  spread.models = {model};
  const TFigure wide = LayoutFigure(ComposeWilliamsFigure(spread, Drawing(2000, 1200)).input, NominalMeasure());
  std::vector<std::string> farthest;
  for (int k = 19; k >= 8; --k) farthest.push_back("k" + std::to_string(k));
  EXPECT_EQ(LabelTexts(wide), farthest);
  EXPECT_EQ(wide.legend.entries.at(0).text, "h* not applicable");
  EXPECT_EQ(wide.limits.size(), 2u);  // no vertical line

  // Thirty rows crowded round one spot: fewer labels, none over another,
  // the legend or a labelled marker, all inside the plot.
  TWilliamsStudy crowded = spread;
  crowded.models[0].rows.clear();
  for (int k = 0; k < 30; ++k)
    crowded.models[0].rows.push_back({"", 0.3 + 1e-3 * k, 5 + 1e-3 * k, "row" + std::to_string(k)});
  crowded.models[0].rows.push_back({"", 0.0, 0.0, "inside"});
  const TFigure figure = LayoutFigure(ComposeWilliamsFigure(crowded, Drawing(600, 400)).input, NominalMeasure());
  ASSERT_FALSE(figure.labels.empty());
  EXPECT_LT(figure.labels.size(), kMaxWilliamsLabels);
  EXPECT_EQ(figure.labels[0].text, "row29");
  for (std::size_t i = 0; i < figure.labels.size(); ++i) {
    const TBox a = LabelBox(figure.labels[i]);
    EXPECT_GE(a.left, figure.plot.left);
    EXPECT_LE(a.Right(), figure.plot.Right());
    EXPECT_GE(a.top, figure.plot.top);
    EXPECT_LE(a.Bottom(), figure.plot.Bottom());
    if (figure.legend.corner != TCorner::Outside) {
      EXPECT_FALSE(Overlap(a, figure.legend.box)) << i;
    }
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(a, LabelBox(figure.labels[j]))) << i << " " << j;
  }
}

TEST(WilliamsComposition, APanelPerModelOnTheSameSets) {
  // Model B comes first with test rows, so the sets come in the order
  // test, training on every panel; its undefined residual is left out.
  TWilliamsStudy study;
  study.title = "two.csv";
  TWilliamsModel b{"B", {{"test", 0.2, 1.0, "x"}, {"training", 0.1, kNaN, "y"}, {"training", 0.3, -0.5, "z"}}, 0.25};
  TWilliamsModel a{"A", {{"training", 0.4, 2.0, "x"}}, std::nullopt};
  study.models = {b, a};
  study.outlier_limit = 2.5;
  TFigureDrawing drawing;
  drawing.kind = TFigureKind::Parity;  // taken as Williams
  const TComposedFigure composed = ComposeWilliamsFigure(study, drawing);
  const TFigureInput& input = composed.input;
  EXPECT_EQ(input.kind, TFigureKind::Williams);
  ASSERT_EQ(input.panels.size(), 2u);
  EXPECT_EQ(input.title, "two.csv");
  const auto sizes = [](const TFigurePanelInput& panel) {
    std::vector<std::size_t> n;
    for (const TFigureSeries& s : panel.series) n.push_back(s.expr.size());
    return n;
  };
  for (const TFigurePanelInput& panel : input.panels) {
    ASSERT_EQ(panel.series.size(), 2u);
    EXPECT_EQ(panel.series[0].name, "test");
    EXPECT_EQ(panel.series[1].name, "training");
    EXPECT_EQ(panel.outlier_limit, 2.5);
  }
  EXPECT_EQ(input.panels[0].title, "B");
  EXPECT_EQ(sizes(input.panels[0]), (std::vector<std::size_t>{1, 1}));
  EXPECT_EQ(sizes(input.panels[1]), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(input.panels[0].series[1].calc[0], -0.5);
  EXPECT_EQ(input.panels[0].series[1].ids[0], "z");
  EXPECT_EQ(input.panels[0].legend, (std::vector<std::string>{"h* = 0.2500"}));
  EXPECT_EQ(input.panels[1].legend, (std::vector<std::string>{"h* not applicable"}));
  // Two wide panels side by side at the SVG side of 480 points.
  EXPECT_EQ(input.width, 1440);
  EXPECT_EQ(input.height, 480);
  const TFigurePage page = LayoutFigurePage(input, NominalMeasure());
  EXPECT_EQ(page.panels[0].legend.line_keys, (std::vector<std::string>{"zero", "limits (\u00B12.5000, h*)"}));
  // The study's order of its sets gives their colours.
  study.sets = {"training", "test"};
  const TComposedFigure ordered = ComposeWilliamsFigure(study, drawing);
  EXPECT_EQ(ordered.input.panels[1].series[0].name, "training");
  EXPECT_EQ(sizes(ordered.input.panels[0]), (std::vector<std::size_t>{1, 1}));
  EXPECT_EQ(ordered.input.panels[0].series[0].calc[0], -0.5);
}

struct TImage {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

TImage DecodePng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  TImage decoded;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    ADD_FAILURE() << "not a PNG: " << image.message;
    return decoded;
  }
  image.format = PNG_FORMAT_RGB;
  decoded.width = static_cast<int>(image.width);
  decoded.height = static_cast<int>(image.height);
  decoded.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr) == 0) {
    ADD_FAILURE() << "PNG does not decode: " << image.message;
  }
  return decoded;
}

TEST(WilliamsPixels, DashedLimitsMarkersOfBothSetsAndDarkLabels) {
  const TComposedFigure composed = ComposeWilliamsFigure(OneModel(), Drawing(900, 600));
  const TRendered rendered = RenderFigure(composed.input, TFigureFormat::Png, "");
  ASSERT_FALSE(rendered.problem) << *rendered.problem;
  if (const char* keep = std::getenv("VELMORA_KEEP_FIGURE")) std::ofstream(keep, std::ios::binary) << rendered.bytes;
  const TImage image = DecodePng(rendered.bytes);
  ASSERT_EQ(image.width, 900);
  ASSERT_EQ(image.height, 600);
  const TFigurePage page = LayoutFigureWithFonts(composed.input);
  const TFigure& figure = page.panels.at(0);
  const TBox& p = figure.plot;
  const auto red = [](const unsigned char* px) { return px[0] > 150 && px[1] < 100 && px[2] < 100; };
  // The ink, antialiased over two rows at this size.
  const auto dark = [](const unsigned char* px) { return px[0] + px[1] + px[2] < 3 * 128; };
  // Pixels of a kind along a row (across) or a column (down) of the plot,
  // within one pixel of it.
  const auto along = [&](double at, bool across, auto&& test) {
    int found = 0;
    const int from = static_cast<int>(across ? p.left : p.top) + 4,
              to = static_cast<int>(across ? p.Right() : p.Bottom()) - 4;
    const int line = static_cast<int>(std::lround(at));
    for (int t = from; t < to; ++t) {
      bool any = false;
      for (int d = -1; d <= 1; ++d) any = any || test(across ? image.At(t, line + d) : image.At(line + d, t));
      found += any;
    }
    return found;
  };
  // Dashes of 5 on, 3 off: well over a third of each dashed line is red.
  EXPECT_GT(along(figure.limits[0].from.y, true, red), 0.4 * p.width);
  EXPECT_GT(along(figure.limits[1].from.y, true, red), 0.4 * p.width);
  EXPECT_GT(along(figure.limits[2].from.x, false, red), 0.4 * p.height);
  EXPECT_GT(along(figure.identity.from.y, true, dark), 0.8 * p.width);
  // Between the lines, away from them: white.
  const int clear_y = static_cast<int>(std::lround((figure.identity.from.y + figure.limits[0].from.y) / 2));
  EXPECT_LT(along(clear_y, true, red), 5);
  // The training set's blue circle at (0.1, 0.5), the test set's orange
  // triangle at (0.6, 1.0).
  const auto near = [&](const TXY& at, auto&& test) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (test(image.At(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy))) return true;
    return false;
  };
  EXPECT_TRUE(near(figure.points[0], [](const unsigned char* px) { return px[2] > 150 && px[0] < 100; }));
  EXPECT_TRUE(near(figure.points[3], [](const unsigned char* px) { return px[0] > 200 && px[1] > 130 && px[2] < 90; }));
  // Every label's box holds dark pixels of its glyphs.
  ASSERT_EQ(figure.labels.size(), 3u);
  for (const TText& label : figure.labels) {
    const TBox box = LabelBox(label);
    int inked = 0;
    for (int y = static_cast<int>(box.top); y <= static_cast<int>(box.Bottom()); ++y)
      for (int x = static_cast<int>(box.left); x <= static_cast<int>(box.Right()); ++x) inked += dark(image.At(x, y));
    EXPECT_GT(inked, 5) << label.text;
  }
}

}  // namespace
}  // namespace velmora
