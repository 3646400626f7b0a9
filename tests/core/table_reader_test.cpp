// The table reader: fields, quotes, blank lines, the byte-order mark, missing
// values, column choice and the data set it fills, with the same doubles the
// pairs reader makes of the same texts. The messages of bad tables are in
// tests/cli/tables.sh.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>
#include <vector>

#include "ChunkSource.h"
#include "DataSetState.h"
#include "LoadData.h"
#include "Recorder.h"
#include "ReferenceTable.h"
#include "TempFolder.h"
#include "WindowRecord.h"
#include "input/NumberSyntax.h"
#include "input/ReadError.h"
#include "input/TableReader.h"
#include "numeric/Failure.h"

namespace velmora {
namespace {

using Column = std::vector<double>;

// Gives its bytes a few at a time, so that lines, quotes and the byte-order
// mark fall across reads.
class TDribbleSource : public TByteSource {
 public:
  TDribbleSource(std::string bytes, std::size_t step) : bytes_(std::move(bytes)), step_(step) {}
  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min({size, step_, bytes_.size() - position_});
    std::copy_n(bytes_.data() + position_, count, buffer);
    position_ += count;
    return static_cast<std::ptrdiff_t>(count);
  }

 private:
  std::string bytes_;
  std::size_t step_;
  std::size_t position_ = 0;
};

TReadOptions Columns(const char* expr, const char* calc) {
  TReadOptions options;
  options.choice.expr = ColumnRefFromText(expr);
  options.choice.calc = ColumnRefFromText(calc);
  return options;
}

TTableRead Read(const std::string& bytes, const TReadOptions& options = {}, TInputFormat format = TInputFormat::Csv,
                std::size_t step = 65536, std::int32_t max_pairs = 1000) {
  TDribbleSource source(bytes, step);
  return ReadTable(source, format, options, max_pairs);
}

struct TGoodCase {
  const char* name;
  std::string bytes;
  TReadOptions options;
  TInputFormat format;
  Column expr, calc;
  std::optional<std::string> expr_name, calc_name;
  std::int64_t skipped;
};

void PrintTo(const TGoodCase& c, std::ostream* out) { *out << c.name; }

class GoodTables : public ::testing::TestWithParam<TGoodCase> {};

TEST_P(GoodTables, ReadAsWholeAndByteByByte) {
  const TGoodCase& c = GetParam();
  for (std::size_t step : {std::size_t{65536}, std::size_t{1}, std::size_t{2}}) {
    const auto result = Read(c.bytes, c.options, c.format, step);
    ASSERT_FALSE(result.error) << result.error->message;
    const TTableColumns& columns = result.columns;
    EXPECT_EQ(columns.expr, c.expr) << "step " << step;
    EXPECT_EQ(columns.calc, c.calc) << "step " << step;
    EXPECT_EQ(columns.expr_name, c.expr_name);
    EXPECT_EQ(columns.calc_name, c.calc_name);
    EXPECT_EQ(columns.skipped, c.skipped);
  }
  // The literal reader that fuzz_table compares with reads the same.
  const reference::TReferenceTable literal = reference::ReadTable(c.bytes, c.format, c.options, 1000);
  ASSERT_FALSE(literal.refused) << "line " << literal.line;
  EXPECT_EQ(literal.columns.expr, c.expr);
  EXPECT_EQ(literal.columns.calc, c.calc);
  EXPECT_EQ(literal.columns.expr_name, c.expr_name);
  EXPECT_EQ(literal.columns.calc_name, c.calc_name);
  EXPECT_EQ(literal.columns.skipped, c.skipped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoodTables,
    ::testing::Values(
        TGoodCase{"TwoColumns", "x,y\n1,2\n3.5,-4\n", {}, TInputFormat::Csv, {1, 3.5}, {2, -4}, "x", "y", 0},
        TGoodCase{"NoFinalLineEnd", "x,y\n1,2\n3,4", {}, TInputFormat::Csv, {1, 3}, {2, 4}, "x", "y", 0},
        TGoodCase{"ByteOrderMarkAndCrLf",
                  "\xEF\xBB\xBFx,y\r\n1,2\r\n\r\n3,4\r\n",
                  {},
                  TInputFormat::Csv,
                  {1, 3},
                  {2, 4},
                  "x",
                  "y",
                  0},
        TGoodCase{"QuotedNamesAndValues",
                  "\" x \",\"y\"\"\"\n\"1\",\" 2 \"\n",
                  Columns("x", "y\""),
                  TInputFormat::Csv,
                  {1},
                  {2},
                  "x",
                  "y\"",
                  0},
        TGoodCase{"ChosenByNameAndNumber",
                  "id,note,a,b\n1,\"x,\ny\",5,6\n2,z,7,8\n",
                  Columns("b", "3"),
                  TInputFormat::Csv,
                  {6, 8},
                  {5, 7},
                  "b",
                  "a",
                  0},
        TGoodCase{
            "SameColumnTwice", "a,b\n1,2\n3,4\n", Columns("2", "b"), TInputFormat::Csv, {2, 4}, {2, 4}, "b", "b", 0},
        TGoodCase{"MissingValuesSkipped",
                  "a,b\n1,2\nNA,3\n4,nan\n,\n N/A ,NULL\n5,6\n\"\",7\n8,9\n",
                  {},
                  TInputFormat::Csv,
                  {1, 5, 8},
                  {2, 6, 9},
                  "a",
                  "b",
                  5},
        TGoodCase{"TabsWithBlanks", "a\tb\n 1 \t\n2\t 3\n", TReadOptions{}, TInputFormat::Tsv, {2}, {3}, "a", "b", 1},
        TGoodCase{"DecimalComma",
                  "a;b\n1,25;-0,5\n2;3e1\n",
                  TReadOptions{{';', true, true}, {}, {}},
                  TInputFormat::Csv,
                  {1.25, 2},
                  {-0.5, 30},
                  "a",
                  "b",
                  0},
        TGoodCase{"NoHeader",
                  "1,2,3\n4,5,6\n",
                  TReadOptions{{std::nullopt, false, false}, {}, {TColumnRef{"", 3}, TColumnRef{"", 1}}},
                  TInputFormat::Csv,
                  {3, 6},
                  {1, 4},
                  std::nullopt,
                  std::nullopt,
                  0},
        // Aligned columns: runs of spaces and tabs are one delimiter, none at
        // the ends of a line; a quoted field keeps its own.
        TGoodCase{"AlignedColumns",
                  "  id \t \"x  y\"    b\n \t\n  c1   1.5\t  2  \r\n   \n c2 10   -3 \t\n\"c \t3\"  NA 4\n",
                  TReadOptions{{' ', true, false}, {}, {TColumnRef{"x  y", 0}, TColumnRef{"", 3}}},
                  TInputFormat::Csv,
                  {1.5, 10},
                  {2, -3},
                  "x  y",
                  "b",
                  1},
        TGoodCase{"HeaderOnly", "a,b\n", {}, TInputFormat::Csv, {}, {}, "a", "b", 0},
        TGoodCase{"SpaceDelimited",
                  "a b\n1 2\n",
                  TReadOptions{{' ', true, false}, {}, {}},
                  TInputFormat::Csv,
                  {1},
                  {2},
                  "a",
                  "b",
                  0}));

// A table's values are rounded once to the nearest double, also the texts
// where the data file's extended-precision rule rounds twice; one below the
// double range is zero of its sign. The doubles come from
// derive_table_numbers.py.
TEST(ReadTable, ValuesRoundedCorrectly) {
  const std::vector<std::pair<std::string, double>> cases = {
      {"6.017402409521869", 0x1.811d1efef1275p+2},
      {"4.256986513532937", 0x1.1072778fc8c51p+2},
      {"0.005449266516149505", 0x1.651f85795b56fp-8},
      {"4.033590746224048e+22", 0x1.1153a546038bfp+75},
      {"1.084824457749329e-30", 0x1.600bb0a2d39efp-100},
      {".5", 0x1.0000000000000p-1},
      {"5.", 0x1.4000000000000p+2},
      {"+7", 0x1.c000000000000p+2},
      {"-0", -0x0.0p+0},
      {"1E-400", 0x0.0p+0},
      {"-1e-400", -0x0.0p+0},
      {"2.4703282292062328e-324", 0x0.0000000000001p-1022},
      {"1.7976931348623158e308", 0x1.fffffffffffffp+1023},
      {"12345678901234567890123456789", 0x1.3f20d99235f65p+93},
      {"0.1", 0x1.999999999999ap-4},
      {"1234567890123456789012345678901234567890123456789012345678901234", 0x1.80230187937a3p+209},
  };
  std::string table = "a,b\n";
  for (const auto& [text, expected] : cases) table += text + "," + text + "\n";
  const auto result = Read(table);
  ASSERT_FALSE(result.error) << result.error->message;
  const TTableColumns& columns = result.columns;
  ASSERT_EQ(columns.expr.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(columns.expr[i], cases[i].second) << cases[i].first;
    EXPECT_EQ(std::signbit(columns.expr[i]), std::signbit(cases[i].second)) << cases[i].first;
  }
  // The first texts are those where the data file's rule gives another
  // double: the two formats follow different rules on purpose.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NE(ParseValue(cases[i].first).value(), cases[i].second);
}

// Texts that are not numbers in the usual form are refused with their place,
// whatever the data file would make of them; named missing, they are skipped.
TEST(ReadTable, OnlyTheUsualNumberForm) {
  for (const char* text : {"-", ".", "+", "e5", ".e1", "1e", "1e+", "-.", "+-1", "--1", "1.2.3", "1 2", "inf", "0x10",
                           "1d5", "5e1.5", "\"\"\"-\"\"\""}) {
    const TTableRead result = Read(std::string("calc,expr\n1,2\n") + text + ",3\n", Columns("expr", "calc"));
    const std::string shown = text[0] == '"' ? "\"-\"" : text;
    EXPECT_EQ(result.error, (TReadError{"line 3, column calc: \"" + shown + "\" is not a number.", 0, 3, 1, "calc"}))
        << text;
  }
  TReadOptions options = Columns("expr", "calc");
  options.conversion.missing = std::vector<std::string>{" - ", ".", "n.d.", "-999", ""};
  const TTableRead named = Read("calc,expr\n1,2\n-,3\n.,4\nN.D.,5\n-999,6\n-999.0,7\n,8\n", options);
  ASSERT_FALSE(named.error) << named.error->message;
  EXPECT_EQ(named.columns.expr, (Column{2, 7}));
  EXPECT_EQ(named.columns.calc, (Column{1, -999}));
  EXPECT_EQ(named.columns.skipped, 5);
}

struct TBadCase {
  const char* name;
  std::string bytes;
  TReadOptions options;
  TReadError error;
};

void PrintTo(const TBadCase& c, std::ostream* out) { *out << c.name; }

class BadTables : public ::testing::TestWithParam<TBadCase> {};

// The problem's text, the line on which its record starts and the column
// with its header name, read whole and byte by byte.
TEST_P(BadTables, ErrorWithItsPlace) {
  const TBadCase& c = GetParam();
  for (std::size_t step : {std::size_t{65536}, std::size_t{1}}) {
    const TTableRead result = Read(c.bytes, c.options, TInputFormat::Csv, step);
    EXPECT_EQ(result.error, c.error) << "step " << step << ": " << result.error.value_or(TReadError{}).message;
    EXPECT_TRUE(result.columns.expr.empty() && result.columns.calc.empty());
  }
  const reference::TReferenceTable literal = reference::ReadTable(c.bytes, TInputFormat::Csv, c.options, 1000);
  EXPECT_TRUE(literal.refused);
  EXPECT_EQ(literal.line, c.error.line);
  EXPECT_EQ(literal.column, c.error.column);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadTables,
    ::testing::Values(
        TBadCase{"NotANumber", "a,b\n1,2\n3,x\n", {}, {"line 3, column b: \"x\" is not a number.", 0, 3, 2, "b"}},
        TBadCase{"NoHeaderNoName",
                 "1,2\n3,x\n",
                 TReadOptions{{std::nullopt, false, false}, {}, {}},
                 {"line 2, column 2: \"x\" is not a number.", 0, 2, 2, ""}},
        TBadCase{"EmptyHeaderName", "a,\n1,x\n", {}, {"line 2, column 2: \"x\" is not a number.", 0, 2, 2, ""}},
        TBadCase{"MissingField",
                 "a,b,c\n1,2,3\n4\n",
                 Columns("c", "a"),
                 {"line 3 has 1 field; column c is field 3.", 0, 3, 3, "c"}},
        TBadCase{"RecordStartAfterBlankLines",
                 "a,b\n\n \n1,1e999\n",
                 {},
                 {"line 4, column b: \"1e999\" is beyond the range of a double.", 0, 4, 2, "b"}},
        TBadCase{"FieldAcrossLines",
                 "a,b\n1,2\n\"x\ny\",3\n",
                 {},
                 {"line 3, column a: \"x\\x0Ay\" is not a number.", 0, 3, 1, "a"}},
        // Lines end at LF, CR LF or a lone CR, also within a quoted field.
        TBadCase{"LoneCr", "a,b\r1,2\r\r3,x\r", {}, {"line 4, column b: \"x\" is not a number.", 0, 4, 2, "b"}},
        TBadCase{"MixedLineEnds",
                 "a,b\r\n1,2\n\r\n3,4\r5,x\r\n",
                 {},
                 {"line 5, column b: \"x\" is not a number.", 0, 5, 2, "b"}},
        TBadCase{"LoneCrInAQuotedField",
                 "a,b\r1,2\r\r\"x\ry\",3\r\"z\r\",4\r",
                 {},
                 {"line 4, column a: \"x\\x0Dy\" is not a number.", 0, 4, 1, "a"}},
        TBadCase{"UnclosedQuote", "a,b\n1,\"2\n3,4\n", {}, {"line 2: a quoted field is not closed.", 0, 2, 0, ""}},
        TBadCase{
            "StrayQuote",
            "a,b\n1,2\n3,4\"5\n",
            {},
            {"line 3: a quote is out of place; a field with quotes in it must be quoted whole, its quotes doubled.", 0,
             3, 0, ""}},
        TBadCase{
            "ColumnsToChoose",
            "a,b,c\n1,2,3\n",
            {},
            {"the table has 3 columns; choose two with --expr and --calc. The columns are: a, b, c.", 0, 0, 0, ""}},
        TBadCase{
            "UnknownColumn", "a,b\n1,2\n", Columns("a", "q"), {"no column \"q\"; the columns are: a, b.", 0, 0, 0, ""}},
        TBadCase{"Empty", "", {}, {"the table is empty.", 0, 0, 0, ""}},
        TBadCase{
            "NoRowWithBoth", "a,b\n1,\n\nNA,2\n,\n", {}, {"no rows with both an expr and a calc value.", 0, 0, 0, ""}},
        TBadCase{"AboveTheDoubles",
                 "a,b\n1,-1.7976931348623159e308\n",
                 {},
                 {"line 2, column b: \"-1.7976931348623159e308\" is beyond the range of a double.", 0, 2, 2, "b"}},
        // A row with another count of fields than the header or the first
        // row; whole numbers in a comma-separated row suggest decimal commas.
        TBadCase{"DecimalCommasSplit",
                 "a,b\n1,2\n\n-1,5,2,25\n",
                 {},
                 {"line 4 has 4 fields but the header has 2; for values with decimal commas, save the table with ';' "
                  "between fields and read it with --delimiter ';' --decimal-comma.",
                  0, 4, 0, ""}},
        TBadCase{"ExtraText", "a,b\n1,2,x\n", {}, {"line 2 has 3 fields but the header has 2.", 0, 2, 0, ""}},
        TBadCase{"TrailingDelimiter", "a,b\n1,2,\n", {}, {"line 2 has 3 fields but the header has 2.", 0, 2, 0, ""}},
        TBadCase{"FewerFields",
                 "a,b,c\n1,2,3\n4,5\n",
                 Columns("a", "b"),
                 {"line 3 has 2 fields but the header has 3.", 0, 3, 0, ""}},
        TBadCase{"WiderThanTheFirstRow",
                 "\n1,2\n\n3,4.5,6\n",
                 TReadOptions{{std::nullopt, false, false}, {}, {}},
                 {"line 4 has 3 fields but line 2 has 2.", 0, 4, 0, ""}},
        TBadCase{"SplitWithDecimalCommaRead",
                 "a;b\n1,5;2;3\n",
                 TReadOptions{{';', true, true}, {}, {}},
                 {"line 2 has 3 fields but the header has 2.", 0, 2, 0, ""}},
        // Words named missing replace the default ones.
        TBadCase{"DefaultWordsReplaced",
                 "a,b\n1,-\nNA,2\n",
                 TReadOptions{{std::nullopt, true, false}, {std::vector<std::string>{"-"}}, {}},
                 {"line 3, column a: \"NA\" is not a number.", 0, 3, 1, "a"}}));

// A failed read gives its errno, its message as the window's, and the line
// it reached.
TEST(ReadTable, ReadFailureKeepsTheSystemError) {
  for (std::size_t chunk : {std::size_t{1}, std::size_t{4}, std::size_t{100}}) {
    support::TChunkSource source("a,b\n1,2\n3", chunk, EIO);
    const TTableRead result = ReadTable(source, TInputFormat::Csv, {}, 1000);
    EXPECT_EQ(result.error, (TReadError{"I/O error 5", EIO, 3, 0, {}})) << "chunk " << chunk;
  }
}

// A lone CR is one line end and a CR LF one, whether the bytes come in one
// piece or byte by byte: the value read (columns, error, line) is the same.
TEST(ReadTable, LoneCrReadsAlikeInOnePieceAndByteByByte) {
  TReadOptions spaced;
  spaced.syntax.delimiter = ' ';
  TReadOptions spaced_ab = Columns("a", "b");
  spaced_ab.syntax.delimiter = ' ';
  const struct {
    const char* name;
    std::string bytes;
    TReadOptions options;
    std::optional<TReadError> error;
    Column expr, calc;
  } cases[] = {
      // The LF of line 2 comes after a lone CR, but not straight after it.
      {"LfAfterALoneCrLine",
       "a,b\r1,2\n3,x\n",
       {},
       TReadError{"line 3, column b: \"x\" is not a number.", 0, 3, 2, "b"},
       {},
       {}},
      {"EmptyRowAfterALoneCr",
       "\r,\nxx,\" x,",
       {},
       TReadError{"line 3: a quoted field is not closed.", 0, 3, 0, ""},
       {},
       {}},
      // Aligned columns drop the blanks between a lone CR and an LF: still two line ends.
      {"BlanksBetweenCrAndLf",
       "a b\r  \n1 x\n",
       spaced,
       TReadError{"line 3, column b: \"x\" is not a number.", 0, 3, 2, "b"},
       {},
       {}},
      {"BlanksInAQuotedField",
       "a b c\r1 2 \" \r \n\"\r \n3 x y",
       spaced_ab,
       TReadError{"line 6, column b: \"x\" is not a number.", 0, 6, 2, "b"},
       {},
       {}},
      {"Values", "x,y\r1,2\r\n\r3,4\n\r5,6", {}, std::nullopt, {1, 3, 5}, {2, 4, 6}},
  };
  for (const auto& c : cases) {
    TMemorySource whole(c.bytes);
    support::TChunkSource bytewise(c.bytes, 1, 0);
    for (TByteSource* source : {static_cast<TByteSource*>(&whole), static_cast<TByteSource*>(&bytewise)}) {
      const TTableRead result = ReadTable(*source, TInputFormat::Csv, c.options, 1000);
      const char* how = source == &whole ? " in one piece" : " byte by byte";
      EXPECT_EQ(result.error, c.error) << c.name << how << ": " << result.error.value_or(TReadError{}).message;
      EXPECT_EQ(result.columns.expr, c.expr) << c.name << how;
      EXPECT_EQ(result.columns.calc, c.calc) << c.name << how;
    }
  }
  // A read failing after a lone CR: the line reached is the one after it.
  for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{100}}) {
    support::TChunkSource source("a,b\r1,2\n3,4\r", chunk, EIO);
    EXPECT_EQ(ReadTable(source, TInputFormat::Csv, {}, 1000).error, (TReadError{"I/O error 5", EIO, 4, 0, {}}))
        << "chunk " << chunk;
  }
}

// Each kept row's start line (a quoted field may span lines; a skipped row
// keeps none) and its id text, trimmed and maybe empty; kept only when asked.
TEST(ReadTable, KeepsEachRowsLineAndId) {
  const std::string bytes = "id,note,x,y\n\"c1\",1,1,2\n\nc2,\"a\nb\",3,4\nc3,z,NA,5\n ,w,6,7\r\nc5,v,8,9\rc6,u,10,11";
  TReadOptions options = Columns("x", "y");
  options.choice.id = ColumnRefFromText("id");
  TReadOptions no_header = Columns("1", "3");
  no_header.syntax.header = false;
  no_header.choice.id = ColumnRefFromText("2");
  no_header.choice.keep_lines = true;
  const struct {
    const char* name;
    std::string bytes;
    TReadOptions options;
    bool keep_lines;
    Column expr;
    std::vector<std::int64_t> lines;
    std::vector<std::string> ids;
  } cases[] = {
      {"LinesAndIds", bytes, options, true, {1, 3, 6, 8, 10}, {2, 4, 7, 8, 9}, {"c1", "c2", "", "c5", "c6"}},
      {"IdsOnly", bytes, options, false, {1, 3, 6, 8, 10}, {}, {"c1", "c2", "", "c5", "c6"}},
      {"NoHeader", "1,a,2\n\n3, b ,4\n", no_header, true, {1, 3}, {1, 3}, {"a", "b"}},
  };
  for (const auto& c : cases) {
    TReadOptions chosen = c.options;
    chosen.choice.keep_lines = c.keep_lines;
    for (std::size_t step : {std::size_t{65536}, std::size_t{1}}) {
      const TTableRead result = Read(c.bytes, chosen, TInputFormat::Csv, step);
      ASSERT_FALSE(result.error) << c.name << ": " << result.error->message;
      EXPECT_EQ(result.columns.expr, c.expr) << c.name;
      EXPECT_EQ(result.columns.lines, c.lines) << c.name << " step " << step;
      EXPECT_EQ(result.columns.ids, c.ids) << c.name << " step " << step;
    }
    const reference::TReferenceTable literal = reference::ReadTable(c.bytes, TInputFormat::Csv, chosen, 1000);
    EXPECT_EQ(literal.columns.lines, c.lines) << c.name;
    EXPECT_EQ(literal.columns.ids, c.ids) << c.name;
  }
  EXPECT_TRUE(Read(bytes, Columns("x", "y")).columns.ids.empty());
}

// An id column that a row lacks, that cannot be found, or that is one of the
// values' columns under another name.
TEST(ReadTable, IdColumnProblems) {
  const auto with_id = [](TReadOptions options, const char* id, bool header = true) {
    options.choice.id = ColumnRefFromText(id);
    options.syntax.header = header;
    return options;
  };
  const struct {
    const char* name;
    std::string bytes;
    TReadOptions options;
    TReadError error;
  } cases[] = {
      {"RowWithoutIt",
       "1,2\n3,4,5\n",
       with_id(Columns("1", "2"), "3", false),
       {"line 1 has 2 fields; column 3 is field 3.", 0, 1, 3, ""}},
      {"NameWithoutHeader",
       "1,2,3\n",
       with_id(Columns("1", "2"), "name", false),
       {"a table without a header has no column \"name\"; name the columns by number.", 0, 0, 0, ""}},
      {"UnknownName",
       "a,b,c\n1,2,3\n",
       with_id(Columns("a", "b"), "q"),
       {"no column \"q\"; the columns are: a, b, c.", 0, 0, 0, ""}},
      {"TheExprColumnByNumber",
       "a,b,c\n1,2,3\n",
       with_id(Columns("a", "b"), "1"),
       {"--id names the expr column (column a); choose another.", 0, 0, 0, ""}},
      {"TheCalcColumnByName",
       "a,b,c\n1,2,3\n",
       with_id(Columns("1", "3"), "c"),
       {"--id names the calc column (column c); choose another.", 0, 0, 0, ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read(c.bytes, c.options).error, c.error) << c.name << ": " << Read(c.bytes, c.options).error->message;
    const reference::TReferenceTable literal = reference::ReadTable(c.bytes, TInputFormat::Csv, c.options, 1000);
    EXPECT_TRUE(literal.refused) << c.name;
    EXPECT_EQ(literal.line, c.error.line) << c.name;
    EXPECT_EQ(literal.column, c.error.column) << c.name;
  }
}

TEST(ReadTable, TooManyPairsCountsTheWholeTable) {
  const auto result = Read("a,b\n1,2\n3,4\nNA,5\n6,7\n", {}, TInputFormat::Csv, 65536, 2);
  ASSERT_TRUE(result.error);
  EXPECT_EQ(ErrorBoxText(result.error->message), "The file holds 3 pairs; at most 2 can be read.");
  EXPECT_TRUE(result.columns.expr.empty());
}

TEST(ReadTable, FieldLongerThanTheLimit) {
  const std::string bytes = "a,b\n1,2\n3,\"" + std::string(std::size_t{1} << 21, 'x') + "\"\n";
  const auto result = Read(bytes);
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->message, "line 3: a field is longer than 1048576 bytes.");
}

// Many rows through the growing columns, read in odd-sized pieces.
TEST(ReadTable, LargeTableInOrder) {
  std::string bytes = "i,half\n";
  const int rows = 50000;
  for (int i = 0; i < rows; ++i) bytes += std::to_string(i) + "," + std::to_string(i) + ".5\n";
  const auto result = Read(bytes, {}, TInputFormat::Csv, 4093, rows);
  ASSERT_FALSE(result.error);
  const TTableColumns& columns = result.columns;
  ASSERT_EQ(columns.expr.size(), std::size_t{rows});
  for (int i = 0; i < rows; ++i) {
    ASSERT_EQ(columns.expr[static_cast<std::size_t>(i)], i);
    ASSERT_EQ(columns.calc[static_cast<std::size_t>(i)], i + 0.5);
  }
}

TEST(ReadColumns, PairsAndTablesFromFiles) {
  const support::TTempFolder folder("columns");
  const std::string pairs = folder.Write("pairs.txt", "3\n1 2\n3 4 comment\n");
  const auto from_pairs = ReadColumns(pairs, TInputFormat::Pairs, {}, 1000);
  ASSERT_FALSE(from_pairs.error);
  EXPECT_EQ(from_pairs.columns.expr, (Column{1, 3, 0}));
  EXPECT_EQ(from_pairs.columns.calc, (Column{2, 4, 0}));
  EXPECT_FALSE(from_pairs.columns.expr_name);

  const std::string bad = folder.Write("bad.txt", "2\n1 2\n3 x\n");
  const auto from_bad = ReadColumns(bad, TInputFormat::Pairs, {}, 1000);
  ASSERT_TRUE(from_bad.error);
  EXPECT_EQ(ErrorBoxText(from_bad.error->message), "Invalid numeric input.");
  EXPECT_EQ(from_bad.error->line, 3);
  EXPECT_EQ(from_bad.error->column, 2);
  EXPECT_TRUE(from_bad.columns.expr.empty());
  const std::string over = folder.Write("over.txt", "1\n1e999 2\n");
  EXPECT_EQ(ErrorBoxText(ReadColumns(over, TInputFormat::Pairs, {}, 1000).error.value().message),
            "Floating point overflow.");
  EXPECT_EQ(ErrorBoxText(ReadColumns(pairs, TInputFormat::Pairs, {}, 2).error.value().message),
            "The file holds 3 pairs; at most 2 can be read.");

  const std::string table = folder.Write("t.csv", "p,q\n1,2\n");
  const auto from_table = ReadColumns(table, TInputFormat::Csv, {}, 1000);
  ASSERT_FALSE(from_table.error);
  EXPECT_EQ(from_table.columns.calc, (Column{2}));
  EXPECT_EQ(from_table.columns.calc_name, "q");

  const auto from_none = ReadColumns(table + ".none", TInputFormat::Csv, {}, 1000);
  EXPECT_EQ(from_none.error, (TReadError{"File not found", ENOENT, 0, 0, {}}));
  // A folder is refused at the open.
  const auto from_folder = ReadColumns(folder.Path().string(), TInputFormat::Csv, {}, 1000);
  EXPECT_EQ(from_folder.error, (TReadError{"I/O error 21", EISDIR, 0, 0, {}}));
}

// ReadColumns leaves the data set and the run's results alone.
TEST(ReadColumns, TouchesNoModuleState) {
  const support::TTempFolder folder("columns");
  support::ResetDataSet();
  ClearRunResults();
  const std::string table = folder.Write("state.csv", "p,q\n7,8\n9,10\n");
  ASSERT_FALSE(ReadColumns(table, TInputFormat::Csv, {}, 1000).error);
  EXPECT_EQ(ExprCalcData.N, 0);
  EXPECT_EQ(ExprCalcData.Expr[0], 0.0);
  EXPECT_FALSE(RunResults.n);
  EXPECT_FALSE(RunResults.expr_column);
}

}  // namespace
}  // namespace velmora
