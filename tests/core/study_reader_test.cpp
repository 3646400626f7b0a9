// The study read of a table: every row of the expr column, the models and
// the set labels, NaN where a value is missing, with the table's rules for
// values and messages.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ChunkSource.h"
#include "input/TableReader.h"

namespace velmora {
namespace {

TStudyTableRead ReadStudy(const std::string& bytes, std::vector<std::string> calc, const char* set,
                          std::size_t chunk = 65536, bool header = true) {
  support::TChunkSource source(bytes, chunk, 0);
  TReadOptions options;
  options.choice.expr = ColumnRefFromText(header ? "pIC50" : "2");
  options.syntax.header = header;
  TStudyTableRequest study{std::move(calc), set ? ColumnRefFromText(set) : std::nullopt};
  return ReadStudyTable(source, TInputFormat::Csv, options, study, 100);
}

const std::string kStudy =
    "ID,pIC50,pred_RF,pred_SVM,Set\n"
    "a,5.5,5.25,NA,Training\n"
    "b,6,,6.5,Test\r\n"
    "\"c\nd\",7,7.5,7,test\n";

TEST(ReadStudyTable, EveryRowWithNaNForMissingValues) {
  for (const std::size_t chunk : {std::size_t{65536}, std::size_t{1}}) {
    const TStudyTableRead read = ReadStudy(kStudy, {"pred_*"}, "Set", chunk);
    ASSERT_FALSE(read.error) << read.error->message;
    const TStudyColumns& c = read.columns;
    EXPECT_EQ(c.expr, (std::vector<double>{5.5, 6, 7}));
    EXPECT_EQ(c.expr_name, "pIC50");
    EXPECT_EQ(c.model_names, (std::vector<std::string>{"pred_RF", "pred_SVM"}));
    ASSERT_EQ(c.models.size(), 2u);
    EXPECT_EQ(c.models[0][0], 5.25);
    EXPECT_TRUE(std::isnan(c.models[0][1]));
    EXPECT_TRUE(std::isnan(c.models[1][0]));
    EXPECT_EQ(c.models[1][2], 7.0);
    EXPECT_EQ(c.set_column, "Set");
    EXPECT_EQ(c.set_labels, (std::vector<std::string>{"Training", "Test", "test"}));
    EXPECT_EQ(c.label_of_row, (std::vector<std::uint32_t>{0, 1, 2}));
    // The header is line 1; the quoted field of the last record spans lines 4 and 5.
    EXPECT_EQ(c.lines, (std::vector<std::int64_t>{2, 3, 4}));
  }
}

TEST(ReadStudyTable, ProblemsWithTheirLineAndColumn) {
  struct TCase {
    std::string bytes;
    std::vector<std::string> calc;
    const char* set;
    const char* message;
  };
  const TCase cases[] = {
      {"pIC50,pred_RF,Set\n5,x,Test\n", {"pred_RF"}, "Set", "line 2, column pred_RF: \"x\" is not a number."},
      {"pIC50,pred_RF,Set\n5,6\n", {"pred_RF"}, "Set", "line 2 has 2 fields; column Set is field 3."},
      {"pIC50,pred_RF,Set\n5,6,Test\n",
       {"svm_*"},
       "Set",
       "--calc svm_* names no column (the columns: pIC50, pred_RF, Set)."},
      {"pIC50,pred_RF,Set\n5,6,Test\n", {"pred_RF"}, "pIC50", "--set and --expr name the same column."},
      {"pIC50,pred_RF,Set\n5,6,Test\n",
       {"Set"},
       "Set",
       "the column Set cannot be a model and the expr, set or id column."},
  };
  for (const TCase& c : cases) {
    const TStudyTableRead read = ReadStudy(c.bytes, c.calc, c.set);
    ASSERT_TRUE(read.error) << c.message;
    EXPECT_EQ(read.error->message, c.message);
  }
}

TEST(ReadStudyTable, WithoutAHeaderByNumber) {
  const TStudyTableRead read = ReadStudy("x,1,2,3\ny,4,5,6\n", {"4", "3"}, nullptr, 65536, false);
  ASSERT_FALSE(read.error) << read.error->message;
  EXPECT_EQ(read.columns.model_names, (std::vector<std::string>{"4", "3"}));
  EXPECT_EQ(read.columns.models[0], (std::vector<double>{3, 6}));
  EXPECT_EQ(read.columns.expr, (std::vector<double>{1, 4}));
  EXPECT_EQ(ReadStudy("x,1,2\n", {"pred"}, nullptr, 65536, false).error->message,
            "a table without a header has no column \"pred\"; name the columns by number.");
}

}  // namespace
}  // namespace velmora
