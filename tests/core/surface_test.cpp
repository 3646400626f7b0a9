// The drawing surface: the pen's end-point rule in every direction, lines of
// other slopes, clipping and the changed area.

#include "plot/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Picture.h"

namespace velmora {
namespace {

using support::Differences;
using support::kBlack;
using support::kGrey;
using support::kWhite;
using support::TPicture;

struct TDirectionCase {
  const char* name;
  int to_x, to_y;
  int step_x, step_y;  // the direction the pixels run from the start point
  int pixels;
};

class EndPointRule : public ::testing::TestWithParam<TDirectionCase> {};

// A line from (20, 20) covers its start point and every pixel up to, but not
// including, its end point.
TEST_P(EndPointRule, CoversTheStartAndStopsBeforeTheEnd) {
  const TDirectionCase& c = GetParam();
  TSurface surface(kGrey);
  surface.MoveTo(20, 20);
  surface.LineTo(c.to_x, c.to_y);

  TPicture expected(kGrey);
  for (int k = 0; k < c.pixels; ++k) expected.Set(20 + k * c.step_x, 20 + k * c.step_y, kBlack);
  EXPECT_EQ(Differences(surface, expected), "");
}

INSTANTIATE_TEST_SUITE_P(
    Directions, EndPointRule,
    ::testing::Values(TDirectionCase{"Right", 25, 20, 1, 0, 5}, TDirectionCase{"Left", 15, 20, -1, 0, 5},
                      TDirectionCase{"Down", 20, 25, 0, 1, 5}, TDirectionCase{"Up", 20, 15, 0, -1, 5},
                      TDirectionCase{"DownRight", 25, 25, 1, 1, 5}, TDirectionCase{"DownLeft", 15, 25, -1, 1, 5},
                      TDirectionCase{"UpRight", 25, 15, 1, -1, 5}, TDirectionCase{"UpLeft", 15, 15, -1, -1, 5},
                      TDirectionCase{"OneStepRight", 21, 20, 1, 0, 1},
                      TDirectionCase{"ToThePenItself", 20, 20, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Surface, StartsInTheBackgroundAndCoversTheClientArea) {
  TSurface surface(kGrey);
  EXPECT_EQ(surface.Width(), 592);
  EXPECT_EQ(surface.Height(), 339);
  EXPECT_EQ(Differences(surface, TPicture(kGrey)), "");
  EXPECT_TRUE(surface.TakeChanged().Empty());
}

// The pen moves to each end point, so a closed path covers every corner once:
// the ring of a 5 x 5 square.
TEST(Surface, PenMovesToTheEndPointAndTakesItsColour) {
  TSurface surface(kGrey);
  surface.SetPenColor(TColor::White);
  surface.SetPenSolid();
  surface.MoveTo(10, 14);
  for (auto [x, y] : {std::pair{10, 10}, {14, 10}, {14, 14}, {10, 14}}) surface.LineTo(x, y);

  TPicture expected(kGrey);
  expected.Fill(10, 10, 14, 14, kWhite);
  expected.Fill(11, 11, 13, 13, kGrey);
  EXPECT_EQ(Differences(surface, expected), "");
}

// Lines of other slopes: exactly one pixel per step along the longer axis,
// start included and end excluded, none farther than half a pixel from the
// ideal line.
TEST(Surface, SlantedLinesStayOnTheIdealLine) {
  const std::pair<int, int> ends[] = {{107, 103}, {103, 107},       {93, 111}, {88, 95},
                                      {140, 83},  {100, 349 - 100}, {101, 0},  {57, 101}};
  for (auto [ex, ey] : ends) {
    SCOPED_TRACE(std::to_string(ex) + "," + std::to_string(ey));
    TSurface surface(kGrey, 300, 300);
    surface.MoveTo(100, 100);
    surface.LineTo(ex, ey);
    const int dx = ex - 100, dy = ey - 100;
    const bool x_major = std::abs(dx) >= std::abs(dy);
    const int steps = std::max(std::abs(dx), std::abs(dy));
    std::map<int, int> minor_at;  // step along the longer axis -> pixels there
    for (int y = 0; y < 300; ++y) {
      for (int x = 0; x < 300; ++x) {
        if (surface.Pixel(x, y) != kBlack) continue;
        const int k = std::abs(x_major ? x - 100 : y - 100);
        ASSERT_LT(k, steps) << "pixel (" << x << "," << y << ") beyond the end";
        const double ideal = x_major ? 100 + double(dy) * (x - 100) / dx : 100 + double(dx) * (y - 100) / dy;
        EXPECT_LE(std::abs((x_major ? y : x) - ideal), 0.5) << "pixel (" << x << "," << y << ")";
        ++minor_at[k];
      }
    }
    EXPECT_EQ(int(minor_at.size()), steps);
    for (auto [k, count] : minor_at) EXPECT_EQ(count, 1) << "step " << k;
    EXPECT_EQ(surface.Pixel(100, 100), kBlack);
    EXPECT_NE(surface.Pixel(ex, ey), kBlack);
  }
}

// Pixels outside the buffer are dropped; the rest of the line is drawn.
TEST(Surface, ClipsAtTheEdges) {
  TSurface surface(kGrey);
  surface.MoveTo(-10, 5);
  surface.LineTo(10, 5);
  surface.MoveTo(590, 337);
  surface.LineTo(600, 347);
  surface.MoveTo(-50, -50);
  surface.LineTo(-5, -20);

  TPicture expected(kGrey);
  expected.Fill(0, 5, 9, 5, kBlack);
  expected.Set(590, 337, kBlack);
  expected.Set(591, 338, kBlack);
  EXPECT_EQ(Differences(surface, expected), "");
  const TRect changed = surface.TakeChanged();
  EXPECT_EQ((std::array{changed.left, changed.top, changed.right, changed.bottom}), (std::array{0, 5, 591, 338}));
}

TEST(Surface, ChangedAreaBoundsThePixelsSinceTheLastTake) {
  TSurface surface(kGrey);
  surface.MoveTo(30, 40);
  surface.LineTo(30, 40);  // draws nothing
  EXPECT_TRUE(surface.TakeChanged().Empty());

  surface.LineTo(35, 40);
  surface.MoveTo(12, 60);
  surface.LineTo(12, 58);
  TRect changed = surface.TakeChanged();
  EXPECT_EQ((std::array{changed.left, changed.top, changed.right, changed.bottom}), (std::array{12, 40, 34, 60}));
  EXPECT_TRUE(surface.TakeChanged().Empty());

  surface.MoveTo(100, 100);
  surface.LineTo(101, 100);
  changed = surface.TakeChanged();
  EXPECT_EQ((std::array{changed.left, changed.top, changed.right, changed.bottom}), (std::array{100, 100, 100, 100}));
}

// The polyline merges runs along a row or column; a run that turns back,
// changes column, pauses or leaves the buffer must still draw what the
// single lines draw.
TEST(Surface, PolylineDrawsWhatItsLinesDraw) {
  const std::vector<std::vector<TPoint>> paths = {
      {{10, 20}, {10, 30}, {10, 25}, {10, 40}},            // a column turning back
      {{10, 20}, {10, 20}, {10, 22}, {11, 22}, {11, 30}},  // a pause, then the next column
      {{40, 10}, {50, 10}, {45, 10}, {60, 10}, {60, 12}},  // a row turning back
      {{5, 5}, {6, 300}, {6, 5}, {7, 300}},                // steep lines between columns
      {{-3, 8}, {-3, 2}, {4, 2}, {600, 2}, {600, 9}},      // runs off the buffer
  };
  for (const std::vector<TPoint>& path : paths) {
    TSurface single(kGrey), joined(kGrey);
    for (TSurface* surface : {&single, &joined}) {
      surface->MoveTo(10, 10);
      surface->SetPenColor(TColor::Black);
    }
    for (const TPoint& point : path) single.LineTo(point.x, point.y);
    joined.Polyline(path);
    ASSERT_TRUE(std::equal(single.Data(), single.Data() + kClientWidth * kClientHeight, joined.Data()));
    const TRect a = single.TakeChanged(), b = joined.TakeChanged();
    EXPECT_EQ((std::array{a.left, a.top, a.right, a.bottom}), (std::array{b.left, b.top, b.right, b.bottom}));
  }
}

}  // namespace
}  // namespace velmora
