#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "DataSetState.h"
#include "FileContents.h"
#include "LoadData.h"
#include "Recorder.h"
#include "SaveData.h"
#include "TempFolder.h"
#include "WindowRecord.h"
#include "input/DataFileWriter.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using support::Log;
using support::Pairs;
using support::SetDataSet;
using support::StoredPairs;

// ---------------------------------------------------------------------------
// Single fields. Expected texts by hand from the rule, the exact binary values
// checked with python3's decimal module, e.g. for 0.0045:
//   Decimal(0.0045) = 0.0044999999999999996599...   (a C "%.3f" gives 0.004)
//   .quantize(Decimal('1e-17'))  = 0.00450000000000000  -> tie -> 0.005
// and for 10.0145: Decimal(10.0145) = 10.01449999999999995736..., 18
// significant digits 10.0145000000000000 -> tie -> 10.015.

struct TFieldCase {
  const char* name;
  double value;
  std::string field;
};

class DataFieldTable : public ::testing::TestWithParam<TFieldCase> {};

TEST_P(DataFieldTable, Formats) { EXPECT_EQ(DataField(GetParam().value), GetParam().field); }

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kTwoTo120 = std::ldexp(1.0, 120);

INSTANTIATE_TEST_SUITE_P(
    Table, DataFieldTable,
    ::testing::Values(
        TFieldCase{"Positive", 1.5, "    1.500"}, TFieldCase{"Negative", -2.25, "   -2.250"},
        TFieldCase{"ExactTie", 0.0625, "    0.063"}, TFieldCase{"NegativeExactTie", -0.0625, "   -0.063"},
        TFieldCase{"ExactTieAboveTen", 1000.0625, " 1000.063"},
        TFieldCase{"TieIn17DecimalsBelowTen", 0.0045, "    0.005"},
        TFieldCase{"TieIn18DigitsAboveTen", 10.0145, "   10.015"},
        TFieldCase{"FourthDecimalBelowFive", 1234.5678, " 1234.568"},
        TFieldCase{"CarryIntoANewDigit", 999.9996, " 1000.000"}, TFieldCase{"NegativeZero", -0.0, "   -0.000"},
        TFieldCase{"NegativeRoundingToZero", -0.0004, "   -0.000"},
        TFieldCase{"PositiveRoundingToZero", 0.0004, "    0.000"}, TFieldCase{"SmallestDenormal", 5e-324, "    0.000"},
        TFieldCase{"NegativeDenormal", -5e-324, "   -0.000"}, TFieldCase{"NineCharacters", 12345.678, "12345.678"},
        TFieldCase{"NegativeNineCharacters", -1234.567, "-1234.567"},
        TFieldCase{"TenCharacters", 123456.789, "123456.789"},
        TFieldCase{"BeyondEighteenDigits", 1e20, "100000000000000000000.000"},
        TFieldCase{"JustBelowTwoTo120", std::nextafter(std::ldexp(1.0, 120), 0.0),
                   "1329227995784915730000000000000000000.000"},
        TFieldCase{"TwoTo120", kTwoTo120, " 1.3E+0036"}, TFieldCase{"MinusTwoTo120", -kTwoTo120, "-1.3E+0036"},
        TFieldCase{"ScientificCarry", 9.96e40, " 1.0E+0041"},
        TFieldCase{"ScientificJudgedOn18Digits", -1.05e100, "-1.0E+0100"},  // 1.04999999999999993e100
        TFieldCase{"LargestDouble", DBL_MAX, " 1.8E+0308"},
        TFieldCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), "      Nan"},
        TFieldCase{"PlusInfinity", kInf, "     +Inf"}, TFieldCase{"MinusInfinity", -kInf, "     -Inf"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PairLine, CalcFieldAlwaysFollowsABlank) {
  EXPECT_EQ(PairLine(1.5, -2.25), "    1.500   -2.250\r\n");
  EXPECT_EQ(PairLine(-1.0, -12345.678), "   -1.000 -12345.678\r\n");
  EXPECT_EQ(PairLine(1.0, 12345.678), "    1.000 12345.678\r\n");
  EXPECT_EQ(PairLine(12345.678, 1.0), "12345.678    1.000\r\n");
  EXPECT_EQ(PairLine(1.0, kTwoTo120), "    1.000 1.3E+0036\r\n");
  EXPECT_EQ(PairLine(1.0, -kTwoTo120), "    1.000 -1.3E+0036\r\n");
}

TEST(DataFileText, WorkedExample) {
  const double expr[] = {1.5, 10};
  const double calc[] = {-2.25, 0.0625};
  EXPECT_EQ(DataFileText(2, expr, calc), "2\r\n    1.500   -2.250\r\n   10.000    0.063\r\n");
  EXPECT_EQ(DataFileText(0, {}, {}), "0\r\n");
  EXPECT_EQ(DataFileText(-2147483647 - 1, {}, {}), "-2147483648\r\n");
}

// ---------------------------------------------------------------------------
// Writing files

Log Save(const std::function<void()>& action) {
  support::TRecorder window;
  window.Run(action);
  return window.log;
}

using support::Contents;

class SaveDataFiles : public ::testing::Test {
 protected:
  // Open to everyone: a child that gives up root must reach the folder.
  void SetUp() override { fs::permissions(folder_.Path(), fs::perms::all); }
  void TearDown() override { support::ResetDataSet(); }
  std::string PathOf(const std::string& name) const { return folder_.PathOf(name); }
  std::string Write(const std::string& name, const std::string& bytes) const { return folder_.Write(name, bytes); }
  std::vector<std::string> Listing() const { return folder_.Listing(); }

  // Saves to `path` in a child process and returns the recorder's log. With
  // `unprivileged`, the child gives up root first (root may write anywhere);
  // `size_limit` caps the size of files it writes.
  Log SaveInChild(const std::string& path, bool unprivileged, rlim_t size_limit = RLIM_INFINITY) {
    int channel[2];
    if (::pipe(channel) != 0) ADD_FAILURE() << "pipe";
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(channel[0]);
      std::string report;
      if (unprivileged && ::geteuid() == 0 &&
          (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        report = "skip";
      } else {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{size_limit, size_limit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        for (const std::string& line : Save([&] { SaveDataTo(path); })) report += line + "\n";
      }
      [[maybe_unused]] const ssize_t written = ::write(channel[1], report.data(), report.size());
      ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (report == "skip") return {"skip"};
    Log log;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) log.push_back(line);
    return log;
  }

  support::TTempFolder folder_{"save"};
};

struct TFileCase {
  const char* name;
  std::int32_t count;
  Pairs pairs;
  std::string bytes;
};

class SaveDataBytes : public SaveDataFiles, public ::testing::WithParamInterface<TFileCase> {};

TEST_P(SaveDataBytes, WritesTheFileItWasReadFrom) {
  const TFileCase& c = GetParam();
  SetDataSet(c.count, c.pairs);
  ExprCalcData.FileName = Write("data.txt", "old contents\n");
  EXPECT_EQ(Save(SaveData), Log{});
  EXPECT_EQ(Contents(PathOf("data.txt")), c.bytes);
  EXPECT_EQ(Listing(), std::vector<std::string>{"data.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaveDataBytes,
    ::testing::Values(TFileCase{"WorkedExample",
                                2,
                                {{1.5, -2.25}, {10, 0.0625}},
                                "2\r\n    1.500   -2.250\r\n   10.000    0.063\r\n"},
                      TFileCase{"NoPairs", 0, {{1, 2}}, "0\r\n"}, TFileCase{"NegativeCount", -3, {{1, 2}}, "-3\r\n"},
                      TFileCase{"OnlyTheFirstNPairs", 1, {{1, 2}, {3, 4}}, "1\r\n    1.000    2.000\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveDataFiles, ReadsBackAsTheThreeDecimalRoundings) {
  SetDataSet(5, {{1.5, -2.25}, {0.0004, 98765.4321}, {-1234.5678, -12345.678}, {0.0625, 10000}, {-0.0004, 1e6}});
  const std::string path = PathOf("round-trip.txt");
  ASSERT_EQ(Save([&] { SaveDataTo(path); }), Log{});
  support::ResetDataSet();
  support::TRecorder window;
  window.file_name = path;
  window.Run(LoadData);
  EXPECT_EQ(window.log, Log{"count n=5"});
  EXPECT_EQ(StoredPairs(5), (Pairs{{1.5, -2.25}, {0, 98765.432}, {-1234.568, -12345.678}, {0.063, 10000}, {0, 1e6}}));
}

TEST_F(SaveDataFiles, SaveDataToLeavesTheDataSetsFileAlone) {
  SetDataSet(1, {{1, 2}});
  ExprCalcData.FileName = Write("data.txt", "kept\n");
  EXPECT_EQ(Save([&] { SaveDataTo(PathOf("other.txt")); }), Log{});
  EXPECT_EQ(Contents(PathOf("data.txt")), "kept\n");
  EXPECT_EQ(Contents(PathOf("other.txt")), "1\r\n    1.000    2.000\r\n");
}

TEST_F(SaveDataFiles, KeepsTheOldPermissionsAndGivesANewFileTheUsualOnes) {
  SetDataSet(1, {{1, 2}});
  const mode_t old_mask = ::umask(027);
  const std::string existing = Write("existing.txt", "old\n");
  fs::permissions(existing, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  EXPECT_EQ(Save([&] { SaveDataTo(existing); }), Log{});
  EXPECT_EQ(Save([&] { SaveDataTo(PathOf("new.txt")); }), Log{});
  ::umask(old_mask);
  EXPECT_EQ(fs::status(existing).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  EXPECT_EQ(fs::status(PathOf("new.txt")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(SaveDataFiles, ASymbolicLinkStaysALink) {
  SetDataSet(1, {{1, 2}});
  const std::string real = Write("real.txt", "old\n");
  fs::create_symlink("real.txt", PathOf("link.txt"));
  EXPECT_EQ(Save([&] { SaveDataTo(PathOf("link.txt")); }), Log{});
  EXPECT_TRUE(fs::is_symlink(PathOf("link.txt")));
  EXPECT_EQ(Contents(real), "1\r\n    1.000    2.000\r\n");
}

TEST_F(SaveDataFiles, NamesThatCannotBeCreated) {
  SetDataSet(1, {{1, 2}});
  fs::create_directory(PathOf("sub"));
  const std::pair<std::string, std::string> cases[] = {
      {PathOf("missing/data.txt"), "error File not found."},
      {"", "error File not found."},
      {std::string("data\0.txt", 9), "error Invalid filename."},
      {PathOf("sub"), "error I/O error 21."},  // EISDIR
  };
  for (const auto& [name, error] : cases) EXPECT_EQ(Save([&] { SaveDataTo(name); }), Log{error}) << name;
  EXPECT_EQ(Listing(), std::vector<std::string>{"sub"});
}

TEST_F(SaveDataFiles, ProtectedPlacesAreAccessDenied) {
  SetDataSet(1, {{1, 2}});
  fs::create_directory(PathOf("locked"));
  fs::permissions(PathOf("locked"),
                  fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
  const std::string protected_file = Write("protected.txt", "old\n");
  fs::permissions(protected_file, fs::perms::owner_read | fs::perms::others_read);
  for (const std::string& path : {PathOf("locked/data.txt"), protected_file}) {
    const Log log = SaveInChild(path, true);
    if (log == Log{"skip"}) GTEST_SKIP() << "running as root and cannot give it up, so nothing is protected";
    EXPECT_EQ(log, Log{"error File access denied."}) << path;
  }
  EXPECT_EQ(Contents(protected_file), "old\n");
  EXPECT_TRUE(fs::is_empty(PathOf("locked")));
}

TEST_F(SaveDataFiles, AFailurePartWayLeavesTheOldFile) {
  Pairs pairs(100, {1, 2});
  SetDataSet(100, pairs);  // 20 bytes a line, far beyond the limit of 256
  const std::string path = Write("data.txt", "2\r\n    1.000    2.000\r\n    3.000    4.000\r\n");
  EXPECT_EQ(SaveInChild(path, false, 256), Log{"error I/O error 27."});  // EFBIG
  EXPECT_EQ(Contents(path), "2\r\n    1.000    2.000\r\n    3.000    4.000\r\n");
  EXPECT_EQ(Listing(), std::vector<std::string>{"data.txt"});
}

}  // namespace
}  // namespace velmora
