// Ten thousand Start runs over files that alternate between good data, each
// failure kind and a file that cannot be opened: every run of a file shows
// what its first run showed, and the data set never grows past its capacity.
// Under the sanitizer build the leak check at exit shows memory stays flat.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DataSetState.h"
#include "Recorder.h"
#include "Start.h"
#include "TempFolder.h"
#include "WindowRecord.h"

namespace velmora {
namespace {

struct TStressFile {
  std::string name;
  std::string bytes;       // empty: not written (a system path or a missing file)
  std::string last_entry;  // what its run ends with
};

TEST(Stress, TenThousandStartsRepeatTheirTranscripts) {
  const support::TTempFolder folder("stress");
  const std::vector<TStressFile> files = {
      {"good.txt", "4\n1 1.5\n2 1.8\n3 3.6\n4 3.9\n", "result Edit11 <Rm^2>     = "},
      {"invalid.txt", "2\n1,5 2\n", "error Invalid numeric input."},
      {"overflow.txt", "2\n1 2\n1e999 3\n", "error Floating point overflow."},
      {"constant.txt", "3\n1 1\n1 2\n1 3\n", "error Invalid floating point operation."},
      {"empty.txt", "", "error Invalid floating point operation."},
      {"toomany.txt", "1001\n", "error The file holds 1001 pairs; at most 1000 can be read."},
      {"/proc/self/mem", "", "error I/O error 5."},
      {"missing.txt", "", "end"},
  };
  std::vector<std::string> names;
  for (const TStressFile& file : files) {
    if (file.name.starts_with('/')) {
      names.push_back(file.name);
      continue;
    }
    names.push_back(file.name == "missing.txt" ? folder.PathOf(file.name) : folder.Write(file.name, file.bytes));
  }

  support::ResetDataSet();
  std::map<std::size_t, std::vector<std::string>> first;
  for (int run = 0; run < 10000; ++run) {
    const std::size_t which = static_cast<std::size_t>(run) % files.size();
    support::TRecorder window;
    window.file_name = names[which];
    window.Run(Start);
    ASSERT_EQ(ExprCalcData.Expr.size(), std::size_t(MaxPoints));
    ASSERT_EQ(ExprCalcData.Calc.size(), std::size_t(MaxPoints));
    auto [it, inserted] = first.try_emplace(which, window.log);
    if (inserted) {
      ASSERT_FALSE(window.log.empty());
      EXPECT_TRUE(window.log.back().starts_with(files[which].last_entry))
          << files[which].name << ": " << window.log.back();
    } else {
      ASSERT_EQ(window.log, it->second) << files[which].name << " at run " << run;
    }
  }
}

}  // namespace
}  // namespace velmora
