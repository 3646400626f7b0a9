// Outcomes of hostile inputs to the reader (their speed is measured in
// bench/hostile_bench.cpp).

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "DataSetState.h"
#include "LoadData.h"
#include "Recorder.h"
#include "WindowRecord.h"

namespace velmora {
namespace {

using support::Log;

// Resets the shared data set, then runs ReadDataSet over an in-memory copy of the bytes inside the
// recorder and returns what the window showed.
Log Read(const std::string& bytes) {
  support::ResetDataSet();
  support::TRecorder window;
  TMemorySource source(bytes);
  window.Run([&] { ReadDataSet(source); });
  return window.log;
}

TEST(HostileInput, MegabytesOfSeparatorsAreAnEmptyFile) {
  // 8u << 20 is 8 MiB of separators, which read as an empty file.
  EXPECT_EQ(Read(std::string(8u << 20, ' ')), (Log{"count n=0"}));
  EXPECT_EQ(Read(std::string(8u << 20, '\n')), (Log{"count n=0"}));
}

TEST(HostileInput, EndlessTokenIsCutAndTheRestOfTheLineSkipped) {
  // The digit run is cut into pieces: the first two fill both values of pair 0, the rest of the
  // line is skipped, and pair 1 comes from the next line.
  EXPECT_EQ(Read("2\n" + std::string(8u << 20, '7') + "\n1 2\n"), (Log{"count n=2"}));
  const double sevens = 7777777777777777777777777777777777777777777777777777777777777777.0;
  EXPECT_EQ(ExprCalcData.Expr[0], sevens);
  EXPECT_EQ(ExprCalcData.Calc[0], sevens);
  EXPECT_EQ(ExprCalcData.Expr[1], 1.0);
  EXPECT_EQ(ExprCalcData.Calc[1], 2.0);
}

TEST(HostileInput, EndlessCountTokenIsInvalid) {
  EXPECT_EQ(Read(std::string(8u << 20, '9')), (Log{"error Invalid numeric input."}));
}

TEST(HostileInput, CountOf1000WithNoRecordsReadsZeros) {
  EXPECT_EQ(Read("1000\n"), (Log{"count n=1000"}));
  EXPECT_EQ(ExprCalcData.Expr[999], 0.0);
}

TEST(HostileInput, ClosedStandardInputFailsTheFirstRead) {
  support::ResetDataSet();
  // Standard input is saved, closed around LoadData and restored, so its first read fails with
  // EBADF, shown as I/O error 9.
  const int saved = ::dup(STDIN_FILENO);
  ASSERT_GE(saved, 0);
  ::close(STDIN_FILENO);
  support::TRecorder window;
  window.file_name = "";
  window.Run(LoadData);
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  EXPECT_EQ(window.log, (Log{"error I/O error 9."}));
}

}  // namespace
}  // namespace velmora
