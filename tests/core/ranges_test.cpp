#include "input/Ranges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DataSetState.h"
#include "DecimalSeparator.h"
#include "FindRanges.h"
#include "LoadData.h"
#include "Recorder.h"
#include "Start.h"
#include "TempFolder.h"
#include "WindowRecord.h"
#include "input/ByteSource.h"
#include "text/NumberText.h"

namespace velmora {
namespace {

using support::Log;

class FindRangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::ResetDataSet();
    ValueRanges = {};
  }
  void TearDown() override { SetDecimalSeparator('.'); }

  // Reads `bytes` as a data file, then finds the ranges; returns what the
  // window showed.
  Log ReadThenFind(const std::string& bytes) {
    support::TRecorder window;
    TMemorySource source(bytes);
    window.Run([&] {
      ReadDataSet(source);
      FindRanges();
    });
    return window.log;
  }
};

TEST_F(FindRangesTest, WorkedExample) {
  EXPECT_EQ(ReadThenFind("3\n1 2\n2 4\n3 6\n"),
            (Log{"count n=3", "info min(expr)=1.000  max(expr)=3.000  min(calc)=2.000  max(calc)=6.000"}));
  EXPECT_EQ(ValueRanges.MinExpr, 1.0);
  EXPECT_EQ(ValueRanges.MaxExpr, 3.0);
  EXPECT_EQ(ValueRanges.MinCalc, 2.0);
  EXPECT_EQ(ValueRanges.MaxCalc, 6.0);
}

TEST_F(FindRangesTest, NoticeUsesTheDecimalSeparator) {
  SetDecimalSeparator(',');
  EXPECT_EQ(ReadThenFind("2\n1.25 -2\n2.5 4\n"),
            (Log{"count n=2", "info min(expr)=1,250  max(expr)=2,500  min(calc)=-2,000  max(calc)=4,000"}));
}

TEST_F(FindRangesTest, SignsAroundZeroAndTheScientificForm) {
  EXPECT_EQ(ReadThenFind("2\n-0.0004 12345678901\n-7.5 0.0005\n"),
            (Log{"count n=2", "info min(expr)=-7.500  max(expr)=0.000  min(calc)=0.001  max(calc)=1.23456789E010"}));
  EXPECT_EQ(ValueRanges.MaxExpr, -0.0004);
  EXPECT_EQ(ValueRanges.MinCalc, 0.0005);
}

TEST_F(FindRangesTest, EmptyFirstFileUsesTheZerosOfElementZero) {
  EXPECT_EQ(ReadThenFind(""),
            (Log{"count n=0", "info min(expr)=0.000  max(expr)=0.000  min(calc)=0.000  max(calc)=0.000"}));
}

TEST_F(FindRangesTest, EmptyFileAfterALongerOneUsesItsFirstPair) {
  ReadThenFind("3\n5 6\n-1 8\n2 -3\n");
  EXPECT_EQ(ValueRanges.MinExpr, -1.0);
  EXPECT_EQ(ValueRanges.MaxCalc, 8.0);
  EXPECT_EQ(ReadThenFind("\n"),
            (Log{"count n=0", "info min(expr)=5.000  max(expr)=5.000  min(calc)=6.000  max(calc)=6.000"}));
  EXPECT_EQ(ReadThenFind("-2\n"),
            (Log{"count n=-2", "info min(expr)=5.000  max(expr)=5.000  min(calc)=6.000  max(calc)=6.000"}));
}

TEST_F(FindRangesTest, OnlyTheAnnouncedPairsCount) {
  ReadThenFind("3\n5 6\n-1 8\n2 -3\n");
  EXPECT_EQ(ReadThenFind("1\n4 4\n"),
            (Log{"count n=1", "info min(expr)=4.000  max(expr)=4.000  min(calc)=4.000  max(calc)=4.000"}));
}

TEST(RangeOf, StrictComparisonsKeepTheFirstOfEqualValues) {
  // -0.0 and 0.0 compare equal: whichever comes first stays.
  const std::vector<double> zeros = {0.0, -0.0, 0.0};
  const TRange positive = RangeOf(0.0, zeros);
  EXPECT_FALSE(std::signbit(positive.min));
  EXPECT_FALSE(std::signbit(positive.max));
  const std::vector<double> negative_first = {-0.0, 0.0, -0.0};
  const TRange negative = RangeOf(-0.0, negative_first);
  EXPECT_TRUE(std::signbit(negative.min));
  EXPECT_TRUE(std::signbit(negative.max));
}

TEST(RangeOf, StartValueCountsEvenWithoutValues) {
  const TRange alone = RangeOf(7.0, {});
  EXPECT_EQ(alone.min, 7.0);
  EXPECT_EQ(alone.max, 7.0);
  const std::vector<double> values = {3.0, -1.0, 9.0, 2.0};
  const TRange range = RangeOf(3.0, values);
  EXPECT_EQ(range.min, -1.0);
  EXPECT_EQ(range.max, 9.0);
}

TEST(StartSequence, ShowsTheRangesRightAfterTheCount) {
  support::ResetDataSet();
  const support::TTempFolder folder("ranges");
  support::TRecorder window;
  window.file_name = folder.Write("pairs.txt", "2\n1 2\n3 4\n");
  window.Run(Start);
  ASSERT_GE(window.log.size(), 2u);
  EXPECT_EQ(window.log[0], "count n=2");
  EXPECT_EQ(window.log[1], "info min(expr)=1.000  max(expr)=3.000  min(calc)=2.000  max(calc)=4.000");
}

}  // namespace
}  // namespace velmora
