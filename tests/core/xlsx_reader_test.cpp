// The workbook reader on small workbooks built here: cells of every kind,
// the header and the columns, the problems named by their cell, and the
// caps and refusals that keep a hostile archive harmless.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ZipBuilder.h"
#include "input/XlsxReader.h"

namespace velmora {
namespace {

using testing::BuildWorkbook;
using testing::BuildZip;
using testing::TWorkbookParts;
using testing::TZipEntry;
using testing::WorkbookEntries;

// Runs the workbook reader on small archives built in memory: the helpers here write sheet XML for
// cells and rows, BuildWorkbook or BuildZip packs it into a zip, and Read hands the bytes to
// ReadXlsx through a memory source with the chosen options, limits and cap on pairs. Two
// parameterized suites drive the reader: good sheets are checked value by value, once stored and
// once deflated, and bad sheets by their exact message and the row and column it names. Single
// tests then cover cell names, date format codes, sheet choice, kept rows and ids, and the
// refusals of oversized, lying, entity-declaring, damaged or foreign archives.
std::string Inline(const std::string& cell, const std::string& text) {
  return "<c r=\"" + cell + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}
// A cell with no t attribute, so the reader takes the text in <v> as a stored number; Overflow and
// MalformedNumber pass texts that fail to parse.
std::string Number(const std::string& cell, const std::string& text) {
  return "<c r=\"" + cell + "\"><v>" + text + "</v></c>";
}
// The cells are joined in the order given, so a caller can put references out of order on purpose,
// as CellsOutOfOrder does.
std::string Row(int r, const std::string& cells) { return "<row r=\"" + std::to_string(r) + "\">" + cells + "</row>"; }
// A header of exactly two columns, so the default options need no column choice; ThreeColumns
// shows that three columns need one.
const std::string kHeader = Row(1, Inline("A1", "expr") + Inline("B1", "calc"));

// The default cap of 1000 pairs is far above every sheet here; XlsxBad passes 3 so that the four
// pairs of TooManyRows go over it.
TXlsxRead Read(const std::string& bytes, const TReadOptions& options = {}, const TXlsxLimits& limits = {},
               std::int32_t max_pairs = 1000) {
  TMemorySource source(bytes);
  return ReadXlsx(source, options, max_pairs, limits);
}

// ColumnRefFromText takes a header name such as "expr" or a column number such as "4", counted
// from column A and not from the table's first column (see StartsInColumnC).
TReadOptions Columns(const std::string& expr, const std::string& calc) {
  TReadOptions options;
  options.choice.expr = ColumnRefFromText(expr);
  options.choice.calc = ColumnRefFromText(calc);
  return options;
}

// One sheet the reader must accept, with the columns and counts it must return.
struct TGoodCase {
  const char* name;
  TWorkbookParts parts;
  TReadOptions options;
  std::vector<double> expr, calc;
  // Rows that hold some value but not both; in Missing, rows 3 (error cell), 4 (empty cell), 5 (A
  // omitted) and 8 (the word "na") make 4, while rows 6 and 7 hold no value and are not counted.
  std::int64_t skipped = 0;
  // Values taken from text: in SharedStrings the shared "3.5" and the inline " -7.25e1 " give 2;
  // in FormulaValues the str formula's stored "2.5" gives 1.
  std::int64_t numbers_as_text = 0;
  // The header names of the chosen columns; nullopt when there is no header (NoHeader) or when a
  // column is not read (calc in TrainingColumnAlone).
  std::optional<std::string> expr_name = "expr", calc_name = "calc";
};

// Each case is named by its name field, so the names must be unique and valid test names.
class XlsxGood : public ::testing::TestWithParam<TGoodCase> {};

TEST_P(XlsxGood, ReadsTheColumns) {
  const TGoodCase& c = GetParam();
  // The stored and the deflated archive of the same parts must read the same.
  for (const bool deflate : {false, true}) {
    TWorkbookParts parts = c.parts;
    parts.deflate = deflate;
    const TXlsxRead read = Read(BuildWorkbook(parts), c.options);
    // The message is streamed only when the assertion fails, and only then does error hold a
    // value.
    ASSERT_FALSE(read.error) << read.error->message;
    EXPECT_EQ(read.sheet, "Sheet1");
    ASSERT_EQ(read.columns.expr.size(), c.expr.size());
    for (std::size_t i = 0; i < c.expr.size(); ++i) {
      // Bit for bit: a negative zero stays one.
      EXPECT_EQ(std::signbit(read.columns.expr[i]), std::signbit(c.expr[i])) << i;
      EXPECT_EQ(read.columns.expr[i], c.expr[i]) << i;
    }
    // Compared as a whole vector with ==, so the signs of zeros in calc go unchecked.
    EXPECT_EQ(read.columns.calc, c.calc);
    EXPECT_EQ(read.columns.skipped, c.skipped);
    EXPECT_EQ(read.numbers_as_text, c.numbers_as_text);
    EXPECT_EQ(read.columns.expr_name, c.expr_name);
    EXPECT_EQ(read.columns.calc_name, c.calc_name);
  }
}

// With no header the first row is data and neither column gets a name.
TReadOptions NoHeader() {
  TReadOptions options;
  options.syntax.header = false;
  return options;
}
// Only the expr column is read; calc stays empty and unnamed.
TReadOptions TrainingColumn() {
  TReadOptions options;
  options.choice.calc_needed = false;
  return options;
}
// Replaces the list of texts read as missing; in MissingWordsReplaced the "-" in A2 makes row 2 a
// skipped row.
TReadOptions MissingWords(std::vector<std::string> words) {
  TReadOptions options;
  options.conversion.missing = std::move(words);
  return options;
}

// In NumberForms, 9007199254740993 is 2^53 + 1, which no double holds; the reader must round it to
// the same double the compiler makes of the literal, as it must for the extreme magnitudes in
// column B.
INSTANTIATE_TEST_SUITE_P(
    Cells, XlsxGood,
    ::testing::Values(
        // Stored texts of every form, rounded correctly: the literals here
        // are the compiler's correctly rounded doubles of the same texts.
        TGoodCase{"NumberForms",
                  {kHeader + Row(2, Number("A2", "1") + Number("B2", "2.5")) +
                   Row(3, Number("A3", "-0") + Number("B3", "1E-3")) +
                   Row(4, Number("A4", "6.02214076e23") + Number("B4", "4.9406564584124654E-324")) +
                   Row(5, Number("A5", "0.1") + Number("B5", "1.7976931348623157e308")) +
                   Row(6, Number("A6", "9007199254740993") + Number("B6", "2.2250738585072011e-308"))},
                  {},
                  {1, -0.0, 6.02214076e23, 0.1, 9007199254740993.0},
                  {2.5, 1e-3, 4.9406564584124654e-324, 1.7976931348623157e308, 2.2250738585072011e-308}},
        // Names and values from shared strings, rich text and phonetic runs
        // (left out) included; numbers stored as text are read and counted.
        TGoodCase{"SharedStrings",
                  {Row(1, "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>") +
                       Row(2, "<c r=\"A2\" t=\"s\"><v>2</v></c>" + Number("B2", "4")) +
                       Row(3, Number("A3", "5") + Inline("B3", " -7.25e1 ")),
                   "",
                   {"<t>pIC50</t>", "<r><t>pr</t></r><r><t>ed</t></r><rPh><t>x</t></rPh>", "<t>3.5</t>"}},
                  {},
                  {3.5, 5},
                  {4, -72.5},
                  0,
                  2,
                  "pIC50",
                  "pred"},
        // Missing values: error cells, empty and omitted cells, missing
        // words; a row with no value at all is no row.
        TGoodCase{"Missing",
                  {kHeader + Row(2, Number("A2", "1") + Number("B2", "2")) +
                   Row(3, Number("A3", "3") + "<c r=\"B3\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>") +
                   Row(4, Number("A4", "4") + "<c r=\"B4\" s=\"0\"/>") + Row(5, Number("B5", "5")) +
                   Row(6, "<c r=\"A6\" s=\"1\"/>") + "<row r=\"7\"/>" + Row(8, Inline("A8", "na") + Number("B8", "6")) +
                   Row(9, Number("A9", "7") + Number("B9", "8"))},
                  {},
                  {1, 7},
                  {2, 8},
                  4},
        TGoodCase{
            "MissingWordsReplaced",
            {kHeader + Row(2, Inline("A2", "-") + Number("B2", "2")) + Row(3, Number("A3", "3") + Number("B3", "4"))},
            MissingWords({"-"}),
            {3},
            {4},
            1},
        // Cells and rows without references follow the one before.
        TGoodCase{"NoReferences",
                  {"<row>" + std::string("<c t=\"inlineStr\"><is><t>expr</t></is></c>") +
                   "<c t=\"inlineStr\"><is><t>calc</t></is></c></row><row><c><v>1</v></c><c><v>2</v></c></row>" +
                   Row(4, "<c><v>3</v></c><c><v>4</v></c>")},
                  {},
                  {1, 3},
                  {2, 4}},
        // Formulas by their stored values (no recalculation asked for).
        TGoodCase{"FormulaValues",
                  {kHeader + Row(2, Number("A2", "1") + "<c r=\"B2\"><f>A2*2</f><v>2</v></c>") +
                   Row(3, Number("A3", "2") + "<c r=\"B3\" t=\"str\"><f>TEXT(A3)</f><v>2.5</v></c>")},
                  {},
                  {1, 2},
                  {2, 2.5},
                  0,
                  1},
        // The table may start right of column A; numbers count from A.
        TGoodCase{"StartsInColumnC",
                  {Row(3, Inline("C3", "id") + Inline("D3", "expr") + Inline("E3", "calc")) +
                   Row(4, Inline("C4", "a") + Number("D4", "1") + Number("E4", "2"))},
                  Columns("4", "5"),
                  {1},
                  {2}},
        TGoodCase{"NoHeader",
                  {Row(2, Number("A2", "1") + Number("B2", "2")) + Row(3, Number("A3", "3") + Number("B3", "4"))},
                  NoHeader(),
                  {1, 3},
                  {2, 4},
                  0,
                  0,
                  std::nullopt,
                  std::nullopt},
        TGoodCase{"TrainingColumnAlone",
                  {Row(1, Inline("A1", "expr")) + Row(2, Number("A2", "1.5")) + Row(3, Number("A3", "2"))},
                  TrainingColumn(),
                  {1.5, 2},
                  {},
                  0,
                  0,
                  "expr",
                  std::nullopt},
        // Elements with a namespace prefix are the same elements.
        TGoodCase{"Prefixed",
                  {"<x:row xmlns:r=\"urn:r\" xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                   "r=\"1\">"
                   "<x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>expr</x:t></x:is></x:c>"
                   "<x:c r=\"B1\" t=\"inlineStr\"><x:is><x:t>calc</x:t></x:is></x:c></x:row>" +
                   Row(2, Number("A2", "1") + Number("B2", "2"))},
                  {},
                  {1},
                  {2}}),
    [](const ::testing::TestParamInfo<TGoodCase>& info) { return std::string(info.param.name); });

// One sheet the reader must refuse; line and column are the sheet row and the 1-based column of
// the cell at fault, and 0 for problems of the whole sheet or part, such as ThreeColumns or
// RowsOutOfOrder.
struct TBadCase {
  const char* name;
  TWorkbookParts parts;
  TReadOptions options;
  std::string message;
  std::int64_t line = 0;
  std::int64_t column = 0;
};

class XlsxBad : public ::testing::TestWithParam<TBadCase> {};

TEST_P(XlsxBad, NamesTheProblem) {
  const TBadCase& c = GetParam();
  // A cap of 3 pairs, which only TooManyRows exceeds.
  const TXlsxRead read = Read(BuildWorkbook(c.parts), c.options, {}, 3);
  ASSERT_TRUE(read.error);
  EXPECT_EQ(read.error->message, c.message);
  EXPECT_EQ(read.error->line, c.line);
  EXPECT_EQ(read.error->column, c.column);
  // An error returns no values at all, not the rows read before it.
  EXPECT_TRUE(read.columns.expr.empty());
  EXPECT_TRUE(read.columns.calc.empty());
}

// Cells point into cellXfs by their s index: 0 is format 0, 1 is the custom "0.000" (165), 2 is
// the built-in 14, and 3 is the custom "d/m/yyyy" (164). So in BuiltInDate A2 (s=1) is a number
// and B2 (s=2) a date, and in CustomDate A2 (s=3) is a date.
const std::string kDateStyles =
    "<numFmts><numFmt numFmtId=\"164\" formatCode=\"d/m/yyyy\"/><numFmt numFmtId=\"165\" formatCode=\"0.000\"/>"
    "</numFmts><cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"165\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/></cellXfs>";

// Messages name the cell as Sheet!Ref when one cell is at fault, the part's path for problems of
// order or syntax, and nothing for problems of the whole table.
INSTANTIATE_TEST_SUITE_P(
    Problems, XlsxBad,
    ::testing::Values(
        TBadCase{"Text",
                 {kHeader + Row(2, Number("A2", "1") + Inline("B2", "abc"))},
                 {},
                 "Sheet1!B2: \"abc\" is not a number.",
                 2,
                 2},
        TBadCase{"Boolean",
                 {kHeader + Row(2, Number("A2", "1") + "<c r=\"B2\" t=\"b\"><v>0</v></c>")},
                 {},
                 "Sheet1!B2: FALSE is a boolean, not a number.",
                 2,
                 2},
        // A number with a format of three decimals is a number; the
        // built-in format 14 and a custom date code make dates.
        TBadCase{
            "BuiltInDate",
            {kHeader + Row(2, std::string("<c r=\"A2\" s=\"1\"><v>1</v></c>") + "<c r=\"B2\" s=\"2\"><v>45000</v></c>"),
             "",
             {},
             kDateStyles},
            {},
            "Sheet1!B2: a date (formatted as \"number format 14\") is not a measurement.",
            2,
            2},
        TBadCase{"CustomDate",
                 {kHeader + Row(2, "<c r=\"A2\" s=\"3\"><v>45000</v></c>" + Number("B2", "1")), "", {}, kDateStyles},
                 {},
                 "Sheet1!A2: a date (formatted as \"d/m/yyyy\") is not a measurement.",
                 2,
                 1},
        TBadCase{"IsoDate",
                 {kHeader + Row(2, Number("A2", "1") + "<c r=\"B2\" t=\"d\"><v>2024-03-01</v></c>")},
                 {},
                 "Sheet1!B2: a date is not a measurement.",
                 2,
                 2},
        TBadCase{"RecalculatedFormula",
                 {kHeader + Row(2, Number("A2", "1") + "<c r=\"B2\"><f>A2*2</f><v>0</v></c>"),
                  "<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/>"},
                 {},
                 "Sheet1!B2: a formula in a workbook that asks to be recalculated when opened, so its stored value "
                 "cannot be trusted; open the workbook in a spreadsheet program and save it, or save it as CSV.",
                 2,
                 2},
        TBadCase{"FormulaWithoutValue",
                 {kHeader + Row(7, Number("A7", "1") + "<c r=\"B7\"><f>A7*2</f></c>")},
                 {},
                 "Sheet1!B7: a formula without a stored value; open the workbook in a spreadsheet program and save it.",
                 7,
                 2},
        TBadCase{"RightOfHeader",
                 {kHeader + Row(2, Number("A2", "1") + Number("B2", "2") + Number("D2", "3"))},
                 {},
                 "Sheet1!D2: a value right of the header's last column, B.",
                 2,
                 4},
        TBadCase{"ThreeColumns",
                 {Row(1, Inline("A1", "a") + Inline("B1", "b") + Inline("C1", "c"))},
                 {},
                 "the sheet has 3 columns; choose two with --expr and --calc. The columns are: a, b, c."},
        TBadCase{
            "NoSuchColumn", {kHeader}, Columns("expr", "pred"), "no column \"pred\"; the columns are: expr, calc."},
        TBadCase{"SharedStringOutOfRange",
                 {kHeader + Row(2, Number("A2", "1") + "<c r=\"B2\" t=\"s\"><v>0</v></c>")},
                 {},
                 "Sheet1!B2: refers to shared string \"0\", which the workbook does not hold.",
                 2,
                 2},
        TBadCase{"Overflow",
                 {kHeader + Row(2, Number("A2", "1e999") + Number("B2", "1"))},
                 {},
                 "Sheet1!A2: \"1e999\" is beyond the range of a double.",
                 2,
                 1},
        TBadCase{"MalformedNumber",
                 {kHeader + Row(2, Number("A2", "1,5") + Number("B2", "1"))},
                 {},
                 "Sheet1!A2: \"1,5\" is not a number.",
                 2,
                 1},
        TBadCase{"Empty", {"<row r=\"1\"/>"}, {}, "the sheet \"Sheet1\" is empty."},
        TBadCase{
            "NoCompleteRow", {kHeader + Row(2, Number("A2", "1"))}, {}, "no rows with both an expr and a calc value."},
        TBadCase{
            "TooManyRows",
            {kHeader + Row(2, Number("A2", "1") + Number("B2", "1")) + Row(3, Number("A3", "1") + Number("B3", "1")) +
             Row(4, Number("A4", "1") + Number("B4", "1")) + Row(5, Number("A5", "1") + Number("B5", "1"))},
            {},
            "The file holds 4 pairs; at most 3 can be read"},
        TBadCase{"RowsOutOfOrder",
                 {kHeader + Row(3, "") + Row(2, "")},
                 {},
                 "xl/worksheets/sheet1.xml: row 2 comes after row 3."},
        TBadCase{"CellsOutOfOrder",
                 {Row(1, Inline("C1", "c") + Inline("A1", "a"))},
                 {},
                 "xl/worksheets/sheet1.xml: cell A1 comes after cell C1."},
        TBadCase{"BadReference",
                 {kHeader + Row(2, Number("A3", "1"))},
                 {},
                 "xl/worksheets/sheet1.xml: a cell reference \"A3\" is not valid in row 2."},
        TBadCase{"NotWellFormed",
                 {kHeader + "<row r=\"2\">"},
                 {},
                 "xl/worksheets/sheet1.xml is not well-formed XML (line 1: mismatched tag)."}),
    [](const ::testing::TestParamInfo<TBadCase>& info) { return std::string(info.param.name); });

// Columns go to letters in bijective base 26: 26 is Z, 27 is AA, 702 is ZZ, and 703 = 26·26 + 26 +
// 1 is AAA. Names with a space, an apostrophe (which is doubled), only digits or a control byte
// are quoted, and a control byte is written as \xNN.
TEST(XlsxNames, CellNamesQuoteSheetsThatNeedIt) {
  struct TCase {
    std::string sheet;
    std::int64_t column, row;
    std::string name;
  };
  for (const TCase& c : std::vector<TCase>{{"Sheet1", 3, 12, "Sheet1!C12"},
                                           {"My data", 26, 1, "'My data'!Z1"},
                                           {"O'Brien", 27, 7, "'O''Brien'!AA7"},
                                           {"2024", 702, 2, "'2024'!ZZ2"},
                                           {"x", 703, 1048576, "x!AAA1048576"},
                                           {"a\x1b", 16384, 1, "'a\\x1B'!XFD1"}}) {
    EXPECT_EQ(CellName(c.sheet, c.column, c.row), c.name) << c.sheet;
  }
}

// Bracketed parts such as [h], [$-409] and [Red] are read past. Literals do not count: an escaped
// \d, a quoted "days", the padding in _m, and the E of a scientific format.
TEST(XlsxNames, DateFormatCodes) {
  for (const char* code : {"yyyy-mm-dd", "d/m/yy", "h:mm", "[h]:mm:ss", "[$-409]mmmm d", "mm:ss.0", "[Red]dd"}) {
    EXPECT_TRUE(IsDateFormatCode(code)) << code;
  }
  for (const char* code :
       {"General", "0.00", "0.00E+00", "#,##0.00 \"days\"", "0\\d", "[Red]0.0", "[$-409]0.00", "0_m", "@"}) {
    EXPECT_FALSE(IsDateFormatCode(code)) << code;
  }
}

// Sheets are chosen by name, then by number among the worksheets; hidden
// sheets and chartsheets are passed over by default.
TEST(XlsxSheets, ChoosesTheSheet) {
  // Three sheets: "Plot" is a chartsheet (rId9), "Old" is hidden and is sheet1.xml (rId1), and "2"
  // is sheet2.xml (rId8), whose first expr is 5 and not 1.
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::vector<TZipEntry> entries = WorkbookEntries({kHeader + Row(2, Number("A2", "1") + Number("B2", "2"))});
  const std::string second =
      "<worksheet><sheetData>" + kHeader + Row(2, Number("A2", "5") + Number("B2", "6")) + "</sheetData></worksheet>";
  for (TZipEntry& entry : entries) {
    if (entry.name == "xl/workbook.xml") {
      entry.data = "<workbook xmlns:r=\"" + rel +
                   "\"><sheets><sheet name=\"Plot\" r:id=\"rId9\"/><sheet name=\"Old\" state=\"hidden\" r:id=\"rId1\"/>"
                   "<sheet name=\"2\" r:id=\"rId8\"/></sheets></workbook>";
    } else if (entry.name == "xl/_rels/workbook.xml.rels") {
      entry.data = "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel +
                   "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId8\" Type=\"" + rel +
                   "/worksheet\" Target=\"worksheets/sheet2.xml\"/><Relationship Id=\"rId9\" Type=\"" + rel +
                   "/chartsheet\" Target=\"chartsheets/sheet1.xml\"/></Relationships>";
    }
  }
  // The second worksheet's part is added, since WorkbookEntries built only the first.
  entries.push_back({"xl/worksheets/sheet2.xml", second});
  const std::string bytes = BuildZip(entries);
  // By default Plot and Old are passed over, so "2" is read. "1" is no sheet's name, so it counts
  // among the worksheets, the hidden one included, and gives Old.
  struct TCase {
    std::optional<std::string> sheet;
    std::string chosen;
    double first_expr;
  };
  // "2" names the third sheet by name before it is a number.
  for (const TCase& c : std::vector<TCase>{{std::nullopt, "2", 5}, {"Old", "Old", 1}, {"1", "Old", 1}, {"2", "2", 5}}) {
    TReadOptions options;
    options.choice.sheet = c.sheet;
    const TXlsxRead read = Read(bytes, options);
    // The message is streamed only when error holds a value.
    ASSERT_FALSE(read.error) << read.error->message;
    EXPECT_EQ(read.sheet, c.chosen);
    EXPECT_EQ(read.columns.expr, std::vector<double>{c.first_expr});
  }
  TReadOptions plot;
  plot.choice.sheet = "Plot";
  // Naming a chartsheet is refused, not passed over.
  EXPECT_EQ(Read(bytes, plot).error->message, "the sheet \"Plot\" is a chartsheet, not a worksheet.");
  TReadOptions third;
  // "3" is no name, and there are only 2 worksheets to count; the message lists every sheet with
  // its kind or state.
  third.choice.sheet = "3";
  EXPECT_EQ(Read(bytes, third).error->message,
            "the workbook has no sheet named \"3\" and 2 worksheets; its sheets are: \"Plot\" (a chartsheet), "
            "\"Old\" (hidden), \"2\".");
}

// With the report's options: each kept pair's sheet row and its id cell's
// text (a shared string, a number's stored text, or empty).
TEST(XlsxIds, KeepsRowsAndIds) {
  // Columns by header name, plus an id column and the sheet row of each pair.
  TReadOptions options = Columns("expr", "calc");
  options.choice.id = ColumnRefFromText("name");
  options.choice.keep_lines = true;
  // The header is in row 2. Row 3's id is a shared string with spaces, and row 4 lacks calc so it
  // is skipped. Row 6 has no A cell, which leaves its id empty.
  const TWorkbookParts parts{Row(2, Inline("A2", "name") + Inline("B2", "expr") + Inline("C2", "calc")) +
                                 Row(3, "<c r=\"A3\" t=\"s\"><v>0</v></c>" + Number("B3", "1") + Number("C3", "2")) +
                                 Row(4, Number("A4", "17") + Number("B4", "3")) +
                                 Row(6, Number("B6", "4") + Number("C6", "5")),
                             "",
                             {"<t> CHEMBL25 </t>"}};
  const TXlsxRead read = Read(BuildWorkbook(parts), options);
  ASSERT_FALSE(read.error) << read.error->message;
  // Sheet row numbers, not counts of pairs: rows 3 and 6.
  EXPECT_EQ(read.columns.lines, (std::vector<std::int64_t>{3, 6}));
  // The id is trimmed, and a missing id cell gives an empty string.
  EXPECT_EQ(read.columns.ids, (std::vector<std::string>{"CHEMBL25", ""}));
  EXPECT_EQ(read.columns.skipped, 1);
  // Column 2 is B, the expr column, so the id would be read from the same cell as expr.
  options.choice.id = ColumnRefFromText("2");
  EXPECT_EQ(Read(BuildWorkbook(parts), options).error->message,
            "--id names the expr column (column expr); choose another.");
}

// The caps, with limits small enough for a test.
TEST(XlsxHostile, CapsTheArchiveAndWhatItInflatesTo) {
  // 200000 trailing spaces in the deflated sheet squeeze the archive below 4000 bytes while the
  // sheet inflates past 200000.
  const TWorkbookParts parts{
      kHeader + Row(2, Number("A2", "1") + Number("B2", "2")) + std::string(200000, ' '), "", {}, "", true};
  const std::string bytes = BuildWorkbook(parts);
  ASSERT_LT(bytes.size(), 4000u);
  TXlsxLimits small;
  // Below the archive's own size, so it is refused before anything is inflated.
  small.total = 1000;
  EXPECT_EQ(Read(bytes, {}, small).error->message, "the workbook is larger than 1000 bytes; refused.");
  TXlsxLimits inflated;
  // Above the archive's size but below what the sheet inflates to, so the cap trips while
  // inflating.
  inflated.total = 100000;
  EXPECT_EQ(Read(bytes, {}, inflated).error->message, "the workbook inflates to more than 100000 bytes; refused.");
  TXlsxLimits ratio;
  // The sheet inflates to more than 50 times its compressed size, which crosses a ratio of 100
  // only with the floor set this low.
  ratio.ratio = 100;
  ratio.ratio_floor = 65536;
  EXPECT_EQ(Read(bytes, {}, ratio).error->message,
            "xl/worksheets/sheet1.xml inflates to more than 100 times its compressed size; refused as a possible zip "
            "bomb.");
  // The same archive passes with the default limits, so each refusal above comes from its lowered
  // limit alone.
  EXPECT_FALSE(Read(bytes).error);  // within the default caps
}

// A directory that understates an entry's size does not let it inflate
// further than it says.
TEST(XlsxHostile, DirectoryThatLies) {
  // 100000 spaces make the real inflated size far above the 100 bytes the directory claims.
  std::vector<TZipEntry> entries =
      WorkbookEntries({kHeader + Row(2, Number("A2", "1") + Number("B2", "2")) + std::string(100000, ' ')});
  for (TZipEntry& entry : entries) {
    entry.deflate = true;
    // Only the sheet's size is understated; every entry is deflated.
    if (entry.name == "xl/worksheets/sheet1.xml") entry.declared_size = 100;
  }
  const TXlsxRead read = Read(BuildZip(entries));
  ASSERT_TRUE(read.error);
  // Only the message's start is fixed; what follows it is left free.
  EXPECT_EQ(read.error->message.rfind("the workbook's archive is damaged", 0), 0u) << read.error->message;
}

TEST(XlsxHostile, RefusesEntityDeclarations) {
  // Each &b; expands to eight copies of a, each ten bytes; the part is refused for its DOCTYPE,
  // before any expansion.
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
      "<sst><si><t>&b;</t></si></sst>";
  // One shared string, so that sharedStrings.xml exists to be overwritten.
  std::vector<TZipEntry> entries = WorkbookEntries({kHeader, "", {"<t>x</t>"}});
  for (TZipEntry& entry : entries) {
    if (entry.name == "xl/sharedStrings.xml") entry.data = laughs;
  }
  EXPECT_EQ(Read(BuildZip(entries)).error->message,
            "xl/sharedStrings.xml holds a document type declaration, which no workbook has; refused.");
  // An external entity is refused the same way, before anything is fetched.
  for (TZipEntry& entry : entries) {
    // sharedStrings.xml still holds its DOCTYPE, yet the error names workbook.xml, so workbook.xml
    // is checked first.
    if (entry.name == "xl/workbook.xml") {
      entry.data = "<!DOCTYPE w [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><workbook>&e;</workbook>";
    }
  }
  EXPECT_EQ(Read(BuildZip(entries)).error->message,
            "xl/workbook.xml holds a document type declaration, which no workbook has; refused.");
}

TEST(XlsxHostile, RefusesDamagedAndForeignArchives) {
  // A whole, readable workbook, cut or changed in the steps below.
  const std::string whole = BuildWorkbook({kHeader + Row(2, Number("A2", "1") + Number("B2", "2"))});
  const std::string not_zip =
      "the file is not an .xlsx workbook: it is not a zip archive, or it is truncated (an archive keeps its "
      "directory at its end).";
  // Both cuts remove the end of the archive, where its directory is, so they fail like text that
  // was never a zip.
  EXPECT_EQ(Read(whole.substr(0, whole.size() - 10)).error->message, not_zip);
  EXPECT_EQ(Read(whole.substr(0, whole.size() / 2)).error->message, not_zip);
  EXPECT_EQ(Read("expr,calc\n1,2\n").error->message, not_zip);
  // An empty file gets its own message, not the not-a-zip one.
  EXPECT_EQ(Read("").error->message, "the file is empty; an .xlsx workbook is a zip archive.");
  std::vector<TZipEntry> encrypted = WorkbookEntries({kHeader});
  // Bit 0 of a zip entry's general purpose flags marks it encrypted.
  for (TZipEntry& entry : encrypted) entry.flags = 1;
  EXPECT_EQ(Read(BuildZip(encrypted)).error->message, "the workbook is encrypted; save it without a password.");
  // Known by its mimetype entry as an OpenDocument spreadsheet.
  EXPECT_EQ(Read(BuildZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", "<x/>"}}))
                .error->message,
            "the file is an OpenDocument spreadsheet (.ods), not .xlsx; save it as .xlsx or CSV.");
  // A zip with no _rels/.rels is no workbook.
  EXPECT_EQ(Read(BuildZip({{"a.txt", "a"}})).error->message,
            "the file is a zip archive but not an .xlsx workbook (it has no _rels/.rels).");
  std::vector<TZipEntry> missing = WorkbookEntries({kHeader});
  // The workbook still names Sheet1 but its part is gone.
  std::erase_if(missing, [](const TZipEntry& entry) { return entry.name == "xl/worksheets/sheet1.xml"; });
  EXPECT_EQ(Read(BuildZip(missing)).error->message,
            "the workbook has no part xl/worksheets/sheet1.xml for its sheet \"Sheet1\".");
  // A damaged entry: its deflated bytes overwritten.
  std::vector<TZipEntry> entries =
      WorkbookEntries({kHeader + Row(2, Number("A2", "1") + Number("B2", "2")), "", {}, "", true});
  std::string damaged = BuildZip(entries);
  // The name "xl/worksheets/sheet1.xml" is 24 bytes, so this takes the first place where the name
  // occurs and moves past it. The 20 bytes there are then overwritten, taken as the start of the
  // sheet's deflated data.
  const std::size_t at = damaged.find("xl/worksheets/sheet1.xml") + 24;
  for (std::size_t i = at; i < at + 20; ++i) damaged[i] = '\xff';
  const TXlsxRead read = Read(damaged);
  ASSERT_TRUE(read.error);
  EXPECT_EQ(read.error->message.rfind("the workbook's archive is damaged", 0), 0u) << read.error->message;
}

}  // namespace
}  // namespace velmora
