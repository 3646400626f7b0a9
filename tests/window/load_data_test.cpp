/*
 * Drives the data-set reader and the file loader through a recorder window, checking the window
 * log and the pairs left in the global ExprCalcData after each run. ReadDataSet is fed from
 * in-memory or failing byte sources, while LoadData gets a file name on the recorder and opens
 * real files in a temporary folder. ExprCalcData outlives each run, so every test resets it first
 * unless it means to see what an earlier read left behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "DataSetState.h"
#include "LoadData.h"
#include "Recorder.h"
#include "TempFolder.h"
#include "WindowRecord.h"

namespace velmora {
namespace {

using support::Log;
using support::Pairs;
using support::StoredPairs;

// One row of the read table; an empty pairs list means only the log is checked.
struct TReadCase {
  const char* name;
  std::string bytes;
  Log log;      // what the window shows
  Pairs pairs;  // the first elements of the data set afterwards
};

// Does not reset the data set, so two calls in a row show what the second read keeps from the
// first.
Log ReadBytes(const std::string& bytes) {
  support::TRecorder window;
  TMemorySource source(bytes);
  window.Run([&] { ReadDataSet(source); });
  return window.log;
}

class ReadDataSetTable : public ::testing::TestWithParam<TReadCase> {
 protected:
  void SetUp() override { support::ResetDataSet(); }
};

// StoredPairs takes only as many leading elements as the row lists, so later slots are not
// compared.
TEST_P(ReadDataSetTable, ShowsAndStores) {
  const TReadCase& c = GetParam();
  EXPECT_EQ(ReadBytes(c.bytes), c.log);
  EXPECT_EQ(StoredPairs(c.pairs.size()), c.pairs);
}

// Sixty-four ones then six twos: the run is cut at 64 characters, so the twos become the pair's
// second value and the trailing 9 is never read.
const std::string kSeventyDigits = std::string(64, '1') + "222222";

// The lambda makes each row name the test name, so names must stay unique identifiers. Worth
// tracing: values on the count line are skipped, so count 3 leaves three zero pairs; Ctrl-Z ends
// input even mid-token, giving {3, 0}; a bad value stops reading but keeps earlier pairs.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadDataSetTable,
    ::testing::Values(
        TReadCase{"TabsBlankLinesCommentsAndSplitRecords",
                  "3\n1\t2\n\n3 4 extra words\n5\n6\n",
                  {"count n=3"},
                  {{1, 2}, {3, 4}, {5, 6}}},
        TReadCase{"CrLfLineEnds", "2\r\n1.5 -2.25\r\n10 0.0625\r\n", {"count n=2"}, {{1.5, -2.25}, {10, 0.0625}}},
        TReadCase{"MissingRecordsReadAsZero", "3\n1 2\n", {"count n=3"}, {{1, 2}, {0, 0}, {0, 0}}},
        TReadCase{"LastLineNeedsNoLineEnd", "1\n7 8", {"count n=1"}, {{7, 8}}},
        TReadCase{"ValuesOnTheCountLineAreSkipped", "3 1 2 3 4 5 6\n", {"count n=3"}, {{0, 0}, {0, 0}, {0, 0}}},
        TReadCase{"EmptyFile", "", {"count n=0"}, {}}, TReadCase{"OnlyBlanks", "  \n\t \n", {"count n=0"}, {}},
        TReadCase{"NegativeCountReadsNoPairs", "-5\n1 2\n", {"count n=-5"}, {{0, 0}}},
        TReadCase{"HexCount", "$A\n", {"count n=10"}, {}}, TReadCase{"HexCountWithZeroX", "0xA\n", {"count n=10"}, {}},
        TReadCase{"LoneCarriageReturns", "2\r1 2\r3 4\r", {"count n=2"}, {{0, 0}, {0, 0}}},
        TReadCase{"MissingDigitsAroundThePoint", "2\n.5 -.5\n5. 1e2\n", {"count n=2"}, {{0.5, -0.5}, {5, 100}}},
        TReadCase{"LongRunIsCutAt64",
                  "1\n" + kSeventyDigits + " 9\n",
                  {"count n=1"},
                  {{1111111111111111111111111111111111111111111111111111111111111111.0, 222222}}},
        TReadCase{"CtrlZEndsTheFile",
                  "4\n1 2\n3 4\n\x1a"
                  "5 6\n7 8\n",
                  {"count n=4"},
                  {{1, 2}, {3, 4}, {0, 0}, {0, 0}}},
        TReadCase{"CtrlZInsideAToken",
                  "2\n1 2\n3\x1a"
                  "4 5\n",
                  {"count n=2"},
                  {{1, 2}, {3, 0}}},
        TReadCase{"NulAndControlBytesSeparate",
                  std::string("1\n\0\x01"
                              "4\x1f"
                              "5\n",
                              8),
                  {"count n=1"},
                  {{4, 5}}},
        TReadCase{"CommaInAValue", "2\n1,5 2\n3 4\n", {"count n=2", "error Invalid numeric input."}, {}},
        TReadCase{
            "PairsBeforeTheBadLineStay", "3\n1 2\n3 x\n5 6\n", {"count n=3", "error Invalid numeric input."}, {{1, 2}}},
        TReadCase{"FractionalCount", "2.0\n1 2\n", {"error Invalid numeric input."}, {}},
        TReadCase{"ByteOrderMarkGluedToTheCount",
                  "\xEF\xBB\xBF"
                  "1\n1 2\n",
                  {"error Invalid numeric input."},
                  {}},
        TReadCase{
            "CountAboveCapacity", "1001\n1 2\n", {"error The file holds 1001 pairs; at most 1000 can be read."}, {}},
        TReadCase{"CountAtCapacity", "1000\n", {"count n=1000"}, {}},
        TReadCase{"ValueBeyondTheDoubleRange",
                  "2\n1 2\n1e309 2\n",
                  {"count n=2", "error Floating point overflow."},
                  {{1, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A count that fails to parse leaves both N and the earlier pairs untouched.
TEST(ReadDataSet, InvalidCountKeepsTheDataSet) {
  support::ResetDataSet();
  ReadBytes("2\n1 2\n3 4\n");
  ReadBytes("x\n5 6\n");
  EXPECT_EQ(ExprCalcData.N, 2);
  EXPECT_EQ(StoredPairs(2), (Pairs{{1, 2}, {3, 4}}));
}

// The second read sets N to 1 and overwrites element 0 only, so elements 1 and 2 keep 3 4 and 5 6.
TEST(ReadDataSet, ShorterFileLeavesLaterElements) {
  support::ResetDataSet();
  ReadBytes("3\n1 2\n3 4\n5 6\n");
  ReadBytes("1\n9 9\n");
  EXPECT_EQ(ExprCalcData.N, 1);
  EXPECT_EQ(StoredPairs(3), (Pairs{{9, 9}, {3, 4}, {5, 6}}));
}

// Hands out the bytes, then fails every read with one errno.
class TFailingSource : public TByteSource {
 public:
  TFailingSource(std::string bytes, int error) : bytes_(std::move(bytes)), error_(error) {}
  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    // Once the bytes are used up, each call reports failure as the errno negated, so EIO comes
    // back as -EIO.
    if (bytes_.empty()) return -error_;
    // Copies at most size bytes and drops them from the front, so the next call continues where
    // this one stopped.
    const std::size_t n = std::min(size, bytes_.size());
    std::copy_n(bytes_.data(), n, buffer);
    bytes_.erase(0, n);
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  std::string bytes_;
  int error_;
};

TEST(ReadDataSet, ReadErrorIsReportedAfterTheLine) {
  const std::pair<int, const char*> cases[] = {{EIO, "I/O error 5."},
                                               {EACCES, "File access denied."},
                                               {ENOENT, "File not found."},
                                               {EMFILE, "Too many open files."},
                                               {EBADF, "I/O error 9."}};
  for (const auto& [error, message] : cases) {
    support::ResetDataSet();
    support::TRecorder window;
    TFailingSource source("2\n1 2\n", error);
    window.Run([&] { ReadDataSet(source); });
    EXPECT_EQ(window.log, (Log{"count n=2", std::string("error ") + message}));
    EXPECT_EQ(StoredPairs(2), (Pairs{{1, 2}, {0, 0}}));
  }
}

// The first read already fails, so the log holds only the error and no count entry.
TEST(ReadDataSet, ReadErrorBeforeTheCountLeavesTheLabel) {
  support::TRecorder window;
  TFailingSource source("", EIO);
  window.Run([&] { ReadDataSet(source); });
  EXPECT_EQ(window.log, (Log{"error I/O error 5."}));
}

// Write stores bytes in the temporary folder and returns their path; Load sets that name on a
// fresh recorder and runs LoadData.
class LoadDataFiles : public ::testing::Test {
 protected:
  void SetUp() override { support::ResetDataSet(); }
  std::string Write(const std::string& name, const std::string& bytes) { return folder_.Write(name, bytes); }
  Log Load(const std::string& file_name) {
    support::TRecorder window;
    window.file_name = file_name;
    window.Run(LoadData);
    return window.log;
  }
  // The two lines of the notice are joined by a carriage return.
  static std::string Notice(const std::string& name) {
    return "info File " + name +
           " is not found\rThe calculation is impossible. Check up your file. Program will be halted";
  }
  support::TTempFolder folder_{"load"};
  // Binds to the folder's path, so it must stay declared after folder_, which is constructed
  // first.
  const std::filesystem::path& dir_ = folder_.Path();
};

TEST_F(LoadDataFiles, ReadsANamedFile) {
  const std::string path = Write("pairs.txt", "2\n1 2\n3 4\n");
  EXPECT_EQ(Load(path), (Log{"count n=2"}));
  EXPECT_EQ(ExprCalcData.FileName, path);
  EXPECT_EQ(StoredPairs(2), (Pairs{{1, 2}, {3, 4}}));
}

TEST_F(LoadDataFiles, NotOpenableShowsTheNoticeAndEnds) {
  const std::string missing = (dir_ / "missing.txt").string();
  const std::string too_long = (dir_ / std::string(300, 'a')).string();
  const std::string in_missing_dir = (dir_ / "nodir" / "x.txt").string();
  // A missing file, the folder itself, a 300-character name and a file in a missing folder each
  // give the notice, then end.
  for (const std::string& name : {missing, dir_.string(), too_long, in_missing_dir}) {
    EXPECT_EQ(Load(name), (Log{Notice(name), "end"})) << name;
  }
}

TEST_F(LoadDataFiles, NameOf260CharactersIsNotOpenable) {
  // The folder path plus separator, padded with b to exactly 260 characters; the file exists, yet
  // loading it gives the notice.
  std::string name = (dir_ / "").string();
  name += std::string(260 - name.size(), 'b');
  Write(name.substr(dir_.string().size() + 1), "1\n1 2\n");
  ASSERT_EQ(name.size(), 260u);
  EXPECT_EQ(Load(name), (Log{Notice(name), "end"}));
  // One character shorter, the 259-character name opens and reads its pair.
  name.pop_back();
  Write(name.substr(dir_.string().size() + 1), "1\n1 2\n");
  EXPECT_EQ(Load(name), (Log{"count n=1"}));
}

TEST_F(LoadDataFiles, UnreadableFileIsNotOpenable) {
  // Root ignores permission bits, so the mode-0 file would still open.
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: every file is readable";
  const std::string path = Write("secret.txt", "1\n1 2\n");
  ::chmod(path.c_str(), 0);
  EXPECT_EQ(Load(path), (Log{Notice(path), "end"}));
}

// The trailing space is kept, so this names a missing file even though pairs.txt exists.
TEST_F(LoadDataFiles, NameIsTakenAsTyped) {
  Write("pairs.txt", "1\n1 2\n");
  const std::string padded = (dir_ / "pairs.txt ").string();
  EXPECT_EQ(Load(padded), (Log{Notice(padded), "end"}));
}

}  // namespace
}  // namespace velmora
