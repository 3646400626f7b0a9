// The figure velmora-stats writes: its legend holds the printed texts, the
// PNG decodes (libpng) with a white background and a dark identity line, and
// 30 000 pairs draw the density form with its colour key.

#include "Figure.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Companion.h"
#include "FigureCairo.h"
#include "FileContents.h"
#include "Options.h"
#include "ReadInput.h"
#include "TempFolder.h"
#include "data/ExprCalcData.h"
#include "outputs/FigureOutput.h"
#include "text/NumberText.h"
#include "window/DecimalSeparator.h"

namespace velmora::cli {
namespace {

const std::string kFixtures = VELMORA_CLI_FIXTURES;

// Runs the companion on `options`; the exit status and what it printed.
struct TRun {
  int status = 0;
  std::string out;
};
TRun RunCompanion(const TOptions& options) {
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

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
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
TRunRecord RecordOf(const TOptions& options) {
  const std::string& file = options.files[0];
  return AnalyseInput(file, FormatOf(options, file), options.input.table, options.input.max_pairs);
}

TOptions OneFile(const std::string& file) {
  TOptions options;
  options.files = {file};
  return options;
}

TEST(FigureLegend, HoldsTheTextsThePrintedRunShows) {
  for (const char separator : {'.', ','}) {
    const std::string file = kFixtures + "/four.txt";
    TOptions options = OneFile(file);
    options.report.enabled = true;
    options.separator = separator;
    const TRun run = RunCompanion(options);
    ASSERT_EQ(run.status, kExitCompleted);
    // The window's block less the range notice, which the legend leaves out,
    // then the report's RMSE.
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GT(lines.size(), 6u);
    std::vector<std::string> expected(lines.begin(), lines.begin() + 6);
    expected.erase(expected.begin() + 1);
    const auto rmse =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("rmse ", 0) == 0; });
    ASSERT_NE(rmse, lines.end());
    expected.push_back("RMSE " + rmse->substr(rmse->find("= ")));
    std::vector<std::string> legend;
    const TRunRecord record = RecordOf(options);
    for (const TLegendEntry& entry : LayoutFigure(FigureInputOf(record, separator), NominalMeasure()).legend.entries) {
      legend.push_back(entry.text);
    }
    EXPECT_EQ(legend, expected) << separator;
  }
}

TEST(FigureAxes, TakeTheirTitlesFromATablesHeader) {
  const auto titles = [](const TOptions& options) {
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
  TOptions table = OneFile(kFixtures + "/tables/pandas.csv");
  table.input.table.expr = ColumnRefFromText("pIC50");
  table.input.table.calc = ColumnRefFromText("pred");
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
  TOptions options = OneFile(kFixtures + "/four.txt");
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
  TOptions options = OneFile(kFixtures + "/four.txt");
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
  TOptions options = OneFile(data);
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
  TOptions options = OneFile(data);
  options.outputs.figure_file = scratch.PathOf("many.svg");
  ASSERT_EQ(RunCompanion(options).status, kExitCompleted);
  const std::string svg = support::Contents(*options.outputs.figure_file);
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_LT(svg.size(), 1000000u);
}

// The fixture of the companion's tests: expr 1 2 3 4, calc 3 1 5 3.
const std::vector<double> kExpr = {1, 2, 3, 4};
const std::vector<double> kCalc = {3, 1, 5, 3};

TEST(LegendTexts, TheWindowTextsOfTheFieldsThatRanAndTheRmse) {
  TRunRecord record;
  record.file = "four.txt";
  record.input.count = 4;
  record.input.expr = kExpr;
  record.input.calc = kCalc;
  record.agreement.emplace();
  record.agreement->window.r = 0.5;
  record.agreement->window.ccc = 0.25;
  // Errors 2, −1, 2, −1: RMSE = sqrt(10 / 4) = 1.58113883…
  EXPECT_EQ(LegendTexts(FigureInputOf(record, '.')),
            (std::vector<std::string>{"n=4", "R2              = 0.2500", "CCC            = 0.2500", "RMSE = 1.5811"}));
  TRunRecord empty;
  empty.file = "empty.txt";
  EXPECT_EQ(LegendTexts(FigureInputOf(empty, '.')), std::vector<std::string>{});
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
