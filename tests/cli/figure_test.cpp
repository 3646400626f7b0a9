// The figure velmora-stats writes: its legend holds the exact values, the
// PNG decodes (libpng) with a white background and a dark identity line,
// 30 000 pairs draw the density form with its colour key; and on pixels: the
// sets' colours, the zero tick, a legend that covers no marker, CJK and long
// names, a range of one ulp, each kind of figure and the lines of a named set.

#include "Figure.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Companion.h"
#include "FigureCairo.h"
#include "FileContents.h"
#include "Options.h"
#include "RunInput.h"
#include "TempFolder.h"
#include "outputs/FigureOutput.h"
#include "study/Study.h"
#include "text/NumberText.h"

namespace velmora::cli {
namespace {

const std::string kFixtures = VELMORA_CLI_FIXTURES;

// Runs the companion on `options`; the exit status and what it printed.
struct TRun {
  int status = 0;
  std::string out;
};
TRun RunCompanion(const TRunRequest& options) {
  std::FILE* out = std::tmpfile();
  std::FILE* errors = std::tmpfile();
  TRun run;
  run.status = RunFiles(options, out, errors);
  std::rewind(out);
  for (int c; (c = std::fgetc(out)) != EOF;) run.out += static_cast<char>(c);
  std::fclose(out);
  std::fclose(errors);
  return run;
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

// The record of a run on the first file of `options`, as the companion makes it.
TRunRecord RecordOf(TRunRequest options) {
  options.outputs.figure_file = "figure.svg";  // the legend's exact values
  return RunInput(options.files[0], options, StudyRequestOf(options, std::nullopt));
}

TRunRequest OneFile(const std::string& file) {
  TRunRequest options;
  options.files = {file};
  return options;
}

TEST(FigureLegend, TypesetLabelsWithTheExactValues) {
  // expr 1 2 3 4, calc 3 1 5 3: Sxx = 5, Syy = 8, Sxy = 2, so R² = 4 / 40 =
  // 0.1 and CCC = 2·2 / (5 + 8 + 4·0.5²) = 4 / 14 = 0.2857…; RMSE =
  // sqrt(10 / 4) = 1.5811…; IIC and the averaged rm2 as the printed lines
  // show them (0.1581, 0.0378).
  for (const char separator : {'.', ','}) {
    TRunRequest options = OneFile(kFixtures + "/four.txt");
    options.separator = separator;
    const std::string d(1, separator);
    std::vector<std::string> legend;
    const TRunRecord record = RecordOf(options);
    for (const TLegendEntry& entry : LayoutFigure(FigureInputOf(record, separator), NominalMeasure()).legend.entries) {
      legend.push_back(entry.text);
    }
    EXPECT_EQ(legend, (std::vector<std::string>{"n = 4", "R\u00B2 = 0" + d + "1000", "CCC = 0" + d + "2857",
                                                "IIC = 0" + d + "1581", "\u27E8r\u00B2\u2098\u27E9 = 0" + d + "0378",
                                                "RMSE = 1" + d + "5811"}))
        << separator;
  }
}

TEST(FigureAxes, TakeTheirTitlesFromATablesHeader) {
  const auto titles = [](const TRunRequest& options) {
    EXPECT_EQ(RunCompanion(options).status, kExitCompleted);
    std::vector<std::string> vertical, horizontal;
    const TRunRecord record = RecordOf(options);
    for (const TText& text : LayoutFigure(FigureInputOf(record, '.'), NominalMeasure()).texts) {
      if (text.size > 0 && !text.text.empty() && !std::isdigit(static_cast<unsigned char>(text.text[0]))) {
        (text.vertical ? vertical : horizontal).push_back(text.text);
      }
    }
    return std::pair{horizontal, vertical};
  };
  TRunRequest table = OneFile(kFixtures + "/tables/pandas.csv");
  table.input.table.choice.expr = ColumnRefFromText("pIC50");
  table.input.table.choice.calc = ColumnRefFromText("pred");
  const auto [table_x, table_y] = titles(table);
  EXPECT_NE(std::find(table_x.begin(), table_x.end(), "pIC50"), table_x.end());
  EXPECT_EQ(table_y, std::vector<std::string>{"pred"});
  EXPECT_EQ(std::find(table_x.begin(), table_x.end(), "expr"), table_x.end());

  // A pairs file, read after the table, names them expr and calc again.
  const auto [pairs_x, pairs_y] = titles(OneFile(kFixtures + "/four.txt"));
  EXPECT_NE(std::find(pairs_x.begin(), pairs_x.end(), "expr"), pairs_x.end());
  EXPECT_EQ(pairs_y, std::vector<std::string>{"calc"});
}

TEST(FigurePng, WhiteBackgroundAndDarkIdentityLine) {
  const support::TTempFolder scratch("figure");
  TRunRequest options = OneFile(kFixtures + "/four.txt");
  options.outputs.figure_file = scratch.PathOf("four.png");
  ASSERT_EQ(RunCompanion(options).status, kExitCompleted);
  const TImage image = DecodePng(support::Contents(*options.outputs.figure_file));
  ASSERT_EQ(image.width, 1200);
  ASSERT_EQ(image.height, 1200);
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{1197, 1197}, std::pair{1197, 2}}) {
    const unsigned char* pixel = image.At(x, y);
    EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 3 * 255) << x << "," << y;
  }
  // A quarter of the way up the diagonal no pair, tick or legend is near.
  const TRunRecord record = RecordOf(options);
  TFigureInput input = FigureInputOf(record, '.');
  input.width = input.height = 1200;
  const TFigure figure = LayoutFigure(input, NominalMeasure());
  const int x = static_cast<int>(figure.plot.left + figure.plot.width / 4);
  const int y = static_cast<int>(figure.plot.Bottom() - figure.plot.height / 4);
  int darkest = 3 * 255;
  for (int dx = -1; dx <= 1; ++dx) {
    const unsigned char* pixel = image.At(x + dx, y);
    darkest = std::min(darkest, pixel[0] + pixel[1] + pixel[2]);
  }
  EXPECT_LT(darkest, 3 * 80);
}

TEST(FigurePng, SizeInPixels) {
  const support::TTempFolder scratch("figure");
  TRunRequest options = OneFile(kFixtures + "/four.txt");
  options.outputs.figure_file = scratch.PathOf("wide.PNG");
  options.outputs.figure_size = TFigureSize{640, 400};
  ASSERT_EQ(RunCompanion(options).status, kExitCompleted);
  const TImage image = DecodePng(support::Contents(*options.outputs.figure_file));
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 400);
}

TEST(FigureDensity, ThirtyThousandPairsDrawTheKey) {
  const support::TTempFolder scratch("figure");
  // A correlated cloud: expr on a grid of 0.01, calc within ±1 of it.
  const std::string data = scratch.PathOf("cloud.txt");
  {
    std::ofstream out(data);
    out << 30000 << "\n";
    for (std::int64_t i = 0; i < 30000; ++i) {
      const std::int64_t expr = (i * 7919) % 1000;
      const std::int64_t calc = expr + (i * 104729) % 201 - 100;
      out << expr / 100.0 << " " << calc / 100.0 << "\n";
    }
  }
  TRunRequest options = OneFile(data);
  options.outputs.figure_file = scratch.PathOf("cloud.png");
  ASSERT_EQ(RunCompanion(options).status, kExitCompleted);
  const TRunRecord record = RecordOf(options);
  TFigureInput input = FigureInputOf(record, '.');
  input.width = input.height = 1200;
  const TFigure figure = LayoutFigure(input, NominalMeasure());
  ASSERT_TRUE(figure.density);
  EXPECT_TRUE(figure.points.empty());

  const TImage image = DecodePng(support::Contents(*options.outputs.figure_file));
  ASSERT_EQ(image.width, 1200);
  // The key's bar: the light end of the scale at its top, the dark end at its
  // bottom.
  const TBox& key = figure.density->key;
  const int x = static_cast<int>(key.left + key.width / 2);
  const unsigned char* top = image.At(x, static_cast<int>(key.top + 3));
  const unsigned char* bottom = image.At(x, static_cast<int>(key.Bottom() - 3));
  EXPECT_GT(top[0], 220);
  EXPECT_GT(top[1], 200);
  EXPECT_LT(top[2], 90);
  EXPECT_LT(bottom[0], 100);
  EXPECT_LT(bottom[1], 40);
  EXPECT_GT(bottom[2], 60);
  // A cell in the middle of the cloud is coloured, not white.
  const int cx = static_cast<int>(figure.plot.left + figure.plot.width / 2);
  const int cy = static_cast<int>(figure.plot.Bottom() - figure.plot.height / 2);
  const unsigned char* middle = image.At(cx + 20, cy - 20);
  EXPECT_LT(middle[0] + middle[1] + middle[2], 3 * 230);
}

TEST(FigureSvg, DensityKeepsTheFileSmall) {
  const support::TTempFolder scratch("figure");
  const std::string data = scratch.PathOf("many.txt");
  {
    std::ofstream out(data);
    out << 50000 << "\n";
    for (int i = 0; i < 50000; ++i) out << (i * 37) % 997 << " " << (i * 53) % 991 << "\n";
  }
  TRunRequest options = OneFile(data);
  options.outputs.figure_file = scratch.PathOf("many.svg");
  ASSERT_EQ(RunCompanion(options).status, kExitCompleted);
  const std::string svg = support::Contents(*options.outputs.figure_file);
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_LT(svg.size(), 1000000u);
}

// Pixels of a PNG the companion wrote for `options`, and the layout it drew
// (with the fonts it drew with).
struct TDrawn {
  TImage image;
  TFigurePage page;
};

TDrawn Draw(TRunRequest options, const TFigureInput& input_of_run) {
  const support::TTempFolder scratch("figure");
  options.outputs.figure_file = scratch.PathOf("figure.png");
  EXPECT_EQ(RunCompanion(options).status, kExitCompleted);
  TDrawn drawn;
  drawn.image = DecodePng(support::Contents(*options.outputs.figure_file));
  TFigureInput input = input_of_run;
  input.kind = options.outputs.figure_kind;
  drawn.page = LayoutFigureWithFonts(input);
  return drawn;
}

TDrawn DrawRun(const TRunRequest& options) {
  const TRunRecord record = RecordOf(options);
  TFigureInput input = FigureInputOf(record, '.');
  // The PNG's default size: 1200 high, as wide in a parity plot.
  std::tie(input.width, input.height) = DefaultFigureExtent(1, options.outputs.figure_kind, 1200);
  return Draw(options, input);
}

int Sum(const unsigned char* pixel) { return pixel[0] + pixel[1] + pixel[2]; }

// Ink (darker than light grey) in the rectangle's columns [x0, x1), rows [y0, y1).
struct TInk {
  int left = -1, right = -1;  // the outermost columns with ink
  int Width() const { return left < 0 ? 0 : right - left + 1; }
};
TInk InkIn(const TImage& image, int x0, int x1, int y0, int y1) {
  TInk ink;
  for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
      if (Sum(image.At(x, y)) < 3 * 160) {
        if (ink.left < 0) ink.left = x;
        ink.right = x;
        break;
      }
    }
  }
  return ink;
}

std::string WriteData(const support::TTempFolder& folder, const std::string& name, const std::string& text) {
  const std::string path = folder.PathOf(name);
  std::ofstream(path) << text;
  return path;
}

TEST(FigurePixels, SetsInTwoColoursDistinctInGrey) {
  TRunRequest options = OneFile(kFixtures + "/study.csv");
  options.input.table.choice.expr = ColumnRefFromText("pIC50");
  options.input.table.choice.calc = ColumnRefFromText("pred_RF");
  options.study.calc = {"pred_RF"};
  options.study.set = ColumnRefFromText("Set");
  options.outputs.figure_file = "figure.png";
  const TRunRecord record = RunInput(options.files[0], options, StudyRequestOf(options, std::nullopt));
  ASSERT_TRUE(record.input.study && record.study);
  const TStudy& study = *record.study;
  TComposedFigure figure = ComposeStudyFigure(FigureTitle(record.file), *record.input.study, study, {});
  figure.input.width = figure.input.height = 1200;
  const TDrawn drawn = Draw(options, figure.input);
  ASSERT_EQ(drawn.image.width, 1200);
  const TFigure& panel = drawn.page.panels.at(0);
  // The legend tells the sets apart and says whose statistics it shows.
  EXPECT_EQ(panel.legend.series_keys,
            (std::vector<std::string>{"training (n = 4)", "test (n = 3)", "validation (n = 2)"}));
  EXPECT_EQ(panel.legend.entries.at(0).label, "statistics of test");
  // At 0.8 over white: blue (0, 114, 178) gives (51, 142.2, 193.4), orange
  // (230, 159, 0) gives (235, 178.2, 51); their greys (0.299 R + 0.587 G +
  // 0.114 B) 120.6 and 180.7.
  const int expected[2][3] = {{51, 142, 193}, {235, 178, 51}};
  double grey[2] = {0, 0};
  for (std::size_t i = 0; i < panel.points.size(); ++i) {
    const std::size_t set = panel.point_series.at(i);
    if (set > 1) continue;
    const unsigned char* pixel =
        drawn.image.At(static_cast<int>(panel.points[i].x), static_cast<int>(panel.points[i].y));
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], expected[set][c], 3) << "point " << i << " channel " << c;
    grey[set] = 0.299 * pixel[0] + 0.587 * pixel[1] + 0.114 * pixel[2];
  }
  EXPECT_GT(grey[1] - grey[0], 40);
}

TEST(FigurePixels, ZeroTickReadsZero) {
  // expr and calc from 0 to 40: ticks 0, 10, 20, 30, 40. "0" has half the
  // ink of "10" (a label "00" would have as much).
  const support::TTempFolder scratch("figure");
  const std::string data = WriteData(scratch, "zero.txt", "3\n0 0\n20 25\n40 38\n");
  const TDrawn drawn = DrawRun(OneFile(data));
  const TFigure& panel = drawn.page.panels.at(0);
  ASSERT_EQ(panel.ticks.size(), 5u);
  EXPECT_EQ(panel.ticks[0].label, "0");
  const double spacing = panel.ticks[1].offset - panel.ticks[0].offset;
  const int y0 = static_cast<int>(panel.plot.Bottom() + panel.tick_length + 2);
  const auto ink = [&](std::size_t tick) {
    const double x = panel.plot.left + panel.ticks[tick].offset;
    return InkIn(drawn.image, static_cast<int>(x - spacing / 2 + 2), static_cast<int>(x + spacing / 2 - 2), y0,
                 y0 + 40);
  };
  const int zero = ink(0).Width(), ten = ink(1).Width();
  EXPECT_GT(zero, 0);
  EXPECT_LT(zero, 0.7 * ten) << zero << " " << ten;
}

TEST(FigurePixels, LegendCoversNoMarkerWithPointsInEveryCorner) {
  // Pairs in all four corners and two inside: the legend goes beside the
  // plot, and the centre of every marker shows the point colour: (0.16,
  // 0.40, 0.68) at 0.55 over white is (137, 171, 210); over the identity
  // line (0.1 grey) darker, but still blue well above red.
  const support::TTempFolder scratch("figure");
  const std::string data = WriteData(scratch, "corners.txt", "6\n0 0\n0 10\n10 0\n10 10\n3 6\n7 4\n");
  const TDrawn drawn = DrawRun(OneFile(data));
  const TFigure& panel = drawn.page.panels.at(0);
  EXPECT_EQ(panel.legend.corner, TCorner::Outside);
  EXPECT_GT(panel.legend.box.left, panel.plot.Right());
  EXPECT_LT(panel.legend.box.Right(), 1200);
  ASSERT_EQ(panel.points.size(), 6u);
  for (const TXY& point : panel.points) {
    const unsigned char* pixel = drawn.image.At(static_cast<int>(point.x), static_cast<int>(point.y));
    EXPECT_GT(pixel[2] - pixel[0], 40) << point.x << "," << point.y;
  }
  const unsigned char* clear = drawn.image.At(static_cast<int>(panel.points[1].x), static_cast<int>(panel.points[1].y));
  EXPECT_NEAR(clear[0], 137, 3);
  EXPECT_NEAR(clear[1], 171, 3);
  EXPECT_NEAR(clear[2], 210, 3);
}

TEST(FigurePixels, CjkAndControlCharactersInNamesHaveGlyphs) {
  // 模型 ("model") and a tab in the file's name: no character without a
  // font, and the title's ink centred on the plot.
  for (const char* text : {"\u6A21\u578B", "R\u00B2 \u27E8r\u00B2\u2098\u27E9 \u2212 \u00D710\u207B\u2076"}) {
    EXPECT_EQ(DrawnText(text, 10, false).missing_glyphs, 0) << text;
  }
  const support::TTempFolder scratch("figure");
  const std::string data = WriteData(scratch, "\u6A21\u578B\t1.txt", "2\n1 2\n3 4\n");
  const TDrawn drawn = DrawRun(OneFile(data));
  const TText& title = drawn.page.panels.at(0).texts.at(0);
  EXPECT_EQ(title.text, "\u6A21\u578B\\x091.txt");
  EXPECT_EQ(DrawnText(title.text, title.size, true).missing_glyphs, 0);
  const TInk ink = InkIn(drawn.image, 0, 1200, static_cast<int>(title.at.y - title.size), static_cast<int>(title.at.y));
  ASSERT_GT(ink.Width(), 0);
  EXPECT_NEAR((ink.left + ink.right) / 2.0, title.at.x, 6);
}

TEST(FigurePixels, LongTitleShortenedInItsMiddle) {
  // A name far wider than the figure: drawn with an ellipsis, centred on the
  // plot, its ink 8 units (20 pixels) inside the nearer edge and spanning
  // most of the width left.
  const support::TTempFolder scratch("figure");
  const std::string name = "begin_" + std::string(200, 'x') + "_end.txt";
  const std::string data = WriteData(scratch, name, "2\n1 2\n3 4\n");
  const TDrawn drawn = DrawRun(OneFile(data));
  const TText& title = drawn.page.panels.at(0).texts.at(0);
  EXPECT_TRUE(DrawnText(title.text, title.size, true, title.max_width).ellipsized);
  const TInk ink = InkIn(drawn.image, 0, 1200, static_cast<int>(title.at.y - title.size), static_cast<int>(title.at.y));
  EXPECT_GE(ink.left, 20);
  EXPECT_LE(ink.right, 1180);
  EXPECT_NEAR((ink.left + ink.right) / 2.0, title.at.x, 6);
  EXPECT_GT(ink.Width(), 0.9 * title.max_width);
}

TEST(FigurePixels, RangeOfOneUlpHasLabelsApartAndInside) {
  // 1 and the next double: labels 0 … 2×10⁻¹⁶ after "expr − 1"; on the
  // horizontal axis no two labels touch, and nothing reaches the edges.
  const support::TTempFolder scratch("figure");
  const std::string data = WriteData(scratch, "ulp.txt", "2\n1 1.0000000000000002\n1.0000000000000002 1\n");
  const TDrawn drawn = DrawRun(OneFile(data));
  const TFigure& panel = drawn.page.panels.at(0);
  std::vector<std::pair<double, double>> spans;
  for (const TText& text : panel.texts) {
    if (text.vertical || text.align != TAlign::Center || text.at.y < panel.plot.Bottom()) continue;
    if (text.size > 10 * 2.5) continue;  // the axis title
    spans.emplace_back(text.at.x - text.advance / 2, text.at.x + text.advance / 2);
  }
  ASSERT_GE(spans.size(), 3u);
  for (std::size_t i = 1; i < spans.size(); ++i) EXPECT_LT(spans[i - 1].second + 5, spans[i].first) << i;
  for (const int x : {0, 1, 2, 1197, 1198, 1199}) {
    for (int y = 0; y < 1200; ++y) ASSERT_EQ(Sum(drawn.image.At(x, y)), 3 * 255) << x << "," << y;
  }
}

TEST(FigurePixels, EachKindDrawsItsLines) {
  // Four pairs (see the layout's tests): the solid line halfway up in both
  // kinds; the dashed ones at 4.2/4.4 and 0.2/4.4 of the height (residuals),
  // 2.1/2.2 and 0.1/2.2 (Bland-Altman). Dark and red pixels along those rows.
  struct TKindCase {
    TFigureKind kind;
    double upper, lower;
  };
  for (const TKindCase& c : {TKindCase{TFigureKind::Residuals, 4.2 / 4.4, 0.2 / 4.4},
                             TKindCase{TFigureKind::BlandAltman, 2.1 / 2.2, 0.1 / 2.2}}) {
    TRunRequest options = OneFile(kFixtures + "/four.txt");
    options.outputs.figure_kind = c.kind;
    const TDrawn drawn = DrawRun(options);
    const TFigure& panel = drawn.page.panels.at(0);
    EXPECT_EQ(panel.kind, c.kind);
    const TBox& p = panel.plot;
    // Half as wide again as high, the plot wider than high.
    EXPECT_EQ(drawn.image.width, 1800);
    EXPECT_EQ(drawn.image.height, 1200);
    EXPECT_GT(p.width, 1.4 * p.height);
    const auto row_has = [&](double fraction, auto&& test) {
      const int y = static_cast<int>(std::lround(p.Bottom() - fraction * p.height));
      int found = 0;
      for (int x = static_cast<int>(p.left) + 4; x < static_cast<int>(p.Right()) - 4; ++x) {
        bool any = false;
        for (int dy = -1; dy <= 1; ++dy) any = any || test(drawn.image.At(x, y + dy));
        found += any;
      }
      return found;
    };
    const auto dark = [](const unsigned char* px) { return Sum(px) < 3 * 80; };
    const auto red = [](const unsigned char* px) { return px[0] > 150 && px[1] < 100 && px[2] < 100; };
    EXPECT_GT(row_has(0.5, dark), p.width * 0.8) << static_cast<int>(c.kind);
    EXPECT_GT(row_has(c.upper, red), p.width * 0.4) << static_cast<int>(c.kind);
    EXPECT_GT(row_has(c.lower, red), p.width * 0.4) << static_cast<int>(c.kind);
  }
}

TEST(FigurePixels, TheNamedSetsLinesInItsColour) {
  // study.csv's pred_RF with --figure-set Training: the training pairs
  // (5.2, 5.0), (6.1, 6.3), (4.8, 5.1), (6.4, 6.0) differ by −0.2, 0.2, 0.3,
  // −0.4: bias −0.025, deviation sqrt(0.3275 / 3), the limits z of it either
  // side. The lines lie there, in the training set's blue (0, 114, 178),
  // under a legend that names the set.
  TRunRequest options = OneFile(kFixtures + "/study.csv");
  options.input.table.choice.expr = ColumnRefFromText("pIC50");
  options.input.table.choice.calc = ColumnRefFromText("pred_RF");
  options.study.calc = {"pred_RF"};
  options.study.set = ColumnRefFromText("Set");
  options.outputs.figure_kind = TFigureKind::BlandAltman;
  options.outputs.figure_set = "Training";
  options.outputs.figure_size = TFigureSize{1200, 1200};
  const TRunRecord record = RecordOf(options);
  ASSERT_TRUE(record.input.study && record.study);
  TFigureDrawing drawing;
  drawing.kind = TFigureKind::BlandAltman;
  drawing.statistics_set = "training";
  TComposedFigure figure = ComposeStudyFigure(FigureTitle(record.file), *record.input.study, *record.study, drawing);
  figure.input.width = figure.input.height = 1200;
  const TDrawn drawn = Draw(options, figure.input);
  const TFigure& panel = drawn.page.panels.at(0);
  EXPECT_EQ(panel.legend.entries.at(0).label, "statistics of training");
  const double bias = -0.025, half = 1.959963984540054 * std::sqrt(0.3275 / 3);
  const TBox& p = panel.plot;
  const auto row = [&](double level) {
    return p.Bottom() -
           (level - static_cast<double>(panel.y_lo)) / static_cast<double>(panel.y_hi - panel.y_lo) * p.height;
  };
  EXPECT_NEAR(panel.identity.from.y, row(bias), 1e-6);
  ASSERT_EQ(panel.limits.size(), 2u);
  EXPECT_NEAR(panel.limits[0].from.y, row(bias + half), 1e-6);
  EXPECT_NEAR(panel.limits[1].from.y, row(bias - half), 1e-6);
  const auto blue = [](const unsigned char* px) { return px[0] < 60 && px[1] > 80 && px[1] < 150 && px[2] > 150; };
  for (const double level : {bias, bias + half, bias - half}) {
    const int y = static_cast<int>(std::lround(row(level)));
    int found = 0;
    for (int x = static_cast<int>(p.left) + 4; x < static_cast<int>(p.Right()) - 4; ++x) {
      bool any = false;
      for (int dy = -1; dy <= 1; ++dy) any = any || blue(drawn.image.At(x, y + dy));
      found += any;
    }
    EXPECT_GT(found, p.width * 0.4) << level;
  }
}

TEST(FigurePixels, FiveModelsInTwoRowsOfThreeWithTheLineKeysInTheFreeCell) {
  // Five models of six pairs: 3600 x 2400 pixels, cells of 1200 by (2400 −
  // 65) / 2 below the title strip; the sixth cell holds the keys of the
  // identity (dark) and least-squares (red) lines and nothing else.
  const support::TTempFolder scratch("figure");
  const std::string data = WriteData(scratch, "five.csv",
                                     "y,m1,m2,m3,m4,m5\n1,1.2,0.8,1.1,1.5,0.9\n2,2.3,1.9,2.2,2.6,1.7\n"
                                     "3,2.8,3.3,3.1,3.4,2.9\n4,4.1,3.7,4.2,3.8,4.4\n5,5.3,5.1,4.6,5.2,5.5\n"
                                     "6,5.8,6.2,6.3,5.6,6.1\n");
  TRunRequest options = OneFile(data);
  options.input.table.choice.expr = ColumnRefFromText("y");
  options.input.table.choice.calc = ColumnRefFromText("m1");
  options.study.calc = {"m1", "m2", "m3", "m4", "m5"};
  const TRunRecord record = RecordOf(options);
  ASSERT_TRUE(record.input.study && record.study);
  TFigureDrawing drawing;
  drawing.format = TFigureFormat::Png;
  const TComposedFigure figure =
      ComposeStudyFigure(FigureTitle(record.file), *record.input.study, *record.study, drawing);
  const TDrawn drawn = Draw(options, figure.input);
  ASSERT_EQ(drawn.image.width, 3600);
  ASSERT_EQ(drawn.image.height, 2400);
  ASSERT_EQ(drawn.page.panels.size(), 5u);
  ASSERT_TRUE(drawn.page.key);
  const TLegend& key = drawn.page.key->legend;
  ASSERT_EQ(key.sample_y.size(), 2u);
  const double cell_top = 65 + (2400 - 65) / 2.0;
  EXPECT_GT(key.box.left, 2400);
  EXPECT_GT(key.box.top, cell_top);
  const auto count = [&](int y, auto&& test) {
    int found = 0;
    for (int x = static_cast<int>(key.text_left); x < static_cast<int>(key.text_left + key.sample_length); ++x) {
      bool any = false;
      for (int dy = -2; dy <= 2; ++dy) any = any || test(drawn.image.At(x, y + dy));
      found += any;
    }
    return found;
  };
  const auto dark = [](const unsigned char* px) { return Sum(px) < 3 * 80; };
  const auto red = [](const unsigned char* px) { return px[0] > 150 && px[1] < 100 && px[2] < 100; };
  EXPECT_GT(count(static_cast<int>(std::lround(key.sample_y[0])), dark), key.sample_length * 0.9);
  EXPECT_GT(count(static_cast<int>(std::lround(key.sample_y[1])), red), key.sample_length * 0.5);
  // Outside the key's box the free cell is white.
  const TInk above = InkIn(drawn.image, 2400, 3600, static_cast<int>(cell_top) + 2, static_cast<int>(key.box.top) - 4);
  const TInk below = InkIn(drawn.image, 2400, 3600, static_cast<int>(key.box.Bottom()) + 4, 2400);
  EXPECT_EQ(above.Width(), 0);
  EXPECT_EQ(below.Width(), 0);
}

TEST(FigurePixels, FourModelsOnAWideShortFigureInOneRow) {
  // --figure-size 2000x300: four frames side by side, 500 pixels apart, each
  // plot's frame (half a pixel wide at this size, so grey) along its top edge.
  const support::TTempFolder scratch("figure");
  const std::string data = WriteData(scratch, "four_models.csv",
                                     "y,m1,m2,m3,m4\n1,1.2,0.8,1.1,1.5\n2,2.3,1.9,2.2,2.6\n3,2.8,3.3,3.1,3.4\n"
                                     "4,4.1,3.7,4.2,3.8\n");
  TRunRequest options = OneFile(data);
  options.input.table.choice.expr = ColumnRefFromText("y");
  options.input.table.choice.calc = ColumnRefFromText("m1");
  options.study.calc = {"m1", "m2", "m3", "m4"};
  options.outputs.figure_size = TFigureSize{2000, 300};
  const TRunRecord record = RecordOf(options);
  ASSERT_TRUE(record.input.study && record.study);
  TFigureDrawing drawing;
  drawing.size = TFigureExtent{2000, 300};
  const TComposedFigure figure =
      ComposeStudyFigure(FigureTitle(record.file), *record.input.study, *record.study, drawing);
  const TDrawn drawn = Draw(options, figure.input);
  ASSERT_EQ(drawn.image.width, 2000);
  ASSERT_EQ(drawn.image.height, 300);
  ASSERT_EQ(drawn.page.panels.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const TBox& p = drawn.page.panels[i].plot;
    EXPECT_NEAR(p.left - drawn.page.panels[0].plot.left, 500.0 * i, 1e-9);
    const int y = static_cast<int>(std::lround(p.top));
    int dark = 0;
    for (int x = static_cast<int>(p.left) + 2; x < static_cast<int>(p.Right()) - 2; ++x) {
      bool any = false;
      for (int dy = -1; dy <= 1; ++dy) any = any || Sum(drawn.image.At(x, y + dy)) < 3 * 220;
      dark += any;
    }
    EXPECT_GT(dark, 0.9 * (p.width - 4)) << i;
  }
}

// The fixture of the companion's tests: expr 1 2 3 4, calc 3 1 5 3.
const std::vector<double> kExpr = {1, 2, 3, 4};
const std::vector<double> kCalc = {3, 1, 5, 3};

TEST(LegendTexts, TheExactValuesThatAreDefinedAndTheRmse) {
  TAgreement agreement;
  agreement.exact.r2 = 0.25;
  agreement.exact.ccc = 0.00001;
  // Errors 2, −1, 2, −1: RMSE = sqrt(10 / 4) = 1.58113883…
  TPairsFigure pairs;
  pairs.title = "four.txt";
  pairs.expr = kExpr, pairs.calc = kCalc;
  pairs.count = 4;
  pairs.exact = agreement.exact;
  EXPECT_EQ(
      LegendTexts(ComposePairsFigure(pairs, {})),
      (std::vector<std::string>{"n = 4", "R\u00B2 = 0.2500", "CCC = 1.000\u00D710\u207B\u2075", "RMSE = 1.5811"}));
  TRunRecord empty;
  empty.file = "empty.txt";
  EXPECT_EQ(LegendTexts(FigureInputOf(empty, '.')), std::vector<std::string>{});
}

TEST(FigureSvg, SameBytesForTheSameFigureLaterInTheProcess) {
  // Cairo counts its surfaces over the process; a page with several
  // figures, or a notebook drawing one after another, must not see that.
  TFigureInput input;
  input.expr = kExpr;
  input.calc = kCalc;
  const TRendered first = RenderFigure(input, TFigureFormat::Svg, "");
  RenderFigure(input, TFigureFormat::Png, "");
  const TRendered second = RenderFigure(input, TFigureFormat::Svg, "");
  EXPECT_EQ(first.bytes, second.bytes);
  EXPECT_NE(second.bytes.find("id=\"surface1\""), std::string::npos);
}

TEST(PdfDate, FromSourceDateEpochOrFixed) {
  EXPECT_EQ(PdfDate(nullptr), "1970-01-01T00:00:00Z");
  EXPECT_EQ(PdfDate(""), "1970-01-01T00:00:00Z");
  EXPECT_EQ(PdfDate("86399"), "1970-01-01T23:59:59Z");
  // 2024-02-29 12:00:00 UTC: 19782 days after 1970-01-01, plus 12 hours.
  EXPECT_EQ(PdfDate("1709208000"), "2024-02-29T12:00:00Z");
  EXPECT_EQ(PdfDate("-5"), "1970-01-01T00:00:00Z");
  EXPECT_EQ(PdfDate("12x"), "1970-01-01T00:00:00Z");
  EXPECT_EQ(PdfDate("99999999999999999999"), "1970-01-01T00:00:00Z");
}

TEST(FigureFormatOf, ByExtensionInAnyCase) {
  EXPECT_EQ(FigureFormatOf("a.svg"), TFigureFormat::Svg);
  EXPECT_EQ(FigureFormatOf("dir.x/A.PDF"), TFigureFormat::Pdf);
  EXPECT_EQ(FigureFormatOf("a.Png"), TFigureFormat::Png);
  EXPECT_FALSE(FigureFormatOf("a.txt"));
  EXPECT_FALSE(FigureFormatOf("png"));
  EXPECT_FALSE(FigureFormatOf("dir.png/file"));
}

}  // namespace
}  // namespace velmora::cli
