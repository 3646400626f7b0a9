// One table of cell texts classified alike by the shared classifier, by the
// CSV reader (a field) and by the workbook reader (a text cell): the same
// value, the same missing rows, the same words for a text that is no value.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ZipBuilder.h"
#include "input/CellClass.h"
#include "input/TableReader.h"
#include "input/XlsxReader.h"

namespace velmora {
namespace {

struct TCellCase {
  std::string text;
  TCellKind kind;
  double value = 0.0;   // for a number
  std::string shown{};  // for a text that is no value: as the message quotes it
};

const std::string kSixtyFiveDigits(65, '7');

// The values by hand: each is exact in binary, or below the least double
// and so a zero of its sign.
const std::vector<TCellCase> kCases = {
    {"1.5", TCellKind::Number, 1.5},
    {" 7 ", TCellKind::Number, 7.0},
    {"-0", TCellKind::Number, -0.0},
    {"+2e3", TCellKind::Number, 2000.0},
    {".5", TCellKind::Number, 0.5},
    {"5.", TCellKind::Number, 5.0},
    {"1e-400", TCellKind::Number, 0.0},
    {"-1E-400", TCellKind::Number, -0.0},
    {"NA", TCellKind::Missing},
    {"nan", TCellKind::Missing},
    {"N/a", TCellKind::Missing},
    {"NULL", TCellKind::Missing},
    {"", TCellKind::Missing},
    {"1e400", TCellKind::Overflow, 0.0, "1e400"},
    {"0x10", TCellKind::Invalid, 0.0, "0x10"},
    {".", TCellKind::Invalid, 0.0, "."},
    {"1e", TCellKind::Invalid, 0.0, "1e"},
    {"inf", TCellKind::Invalid, 0.0, "inf"},
    {"1 2", TCellKind::Invalid, 0.0, "1 2"},
    {kSixtyFiveDigits, TCellKind::TooLong, 0.0, std::string(64, '7') + "..."},
};

std::string Words(TCellKind kind) {
  switch (kind) {
    case TCellKind::Overflow:
      return "is beyond the range of a double.";
    case TCellKind::TooLong:
      return "is longer than 64 characters.";
    default:
      return "is not a number.";
  }
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void ExpectSameDouble(double got, double want, const std::string& text) {
  EXPECT_EQ(got, want) << text;
  EXPECT_EQ(std::signbit(got), std::signbit(want)) << text;
}

TEST(CellClass, ClassifiesEachText) {
  const TCellClassifier classifier({}, false);
  for (const TCellCase& c : kCases) {
    const TCellClass read = classifier.Classify(Trimmed(c.text));
    EXPECT_EQ(read.kind, c.kind) << c.text;
    if (c.kind == TCellKind::Number) ExpectSameDouble(read.value, c.value, c.text);
  }
}

TEST(CellClass, DecimalCommaAndOwnMissingWords) {
  TConversionOptions conversion;
  conversion.missing = std::vector<std::string>{" - ", ""};
  const TCellClassifier classifier(conversion, true);
  EXPECT_EQ(classifier.Classify("1,25").kind, TCellKind::Number);
  EXPECT_EQ(classifier.Classify("1,25").value, 1.25);
  EXPECT_EQ(classifier.Classify("1.25").kind, TCellKind::Invalid);  // a thousands mark is refused
  EXPECT_EQ(classifier.Classify("-").kind, TCellKind::Missing);
  EXPECT_EQ(classifier.Classify("NA").kind, TCellKind::Invalid);  // the default words are replaced
  EXPECT_EQ(classifier.Classify("").kind, TCellKind::Missing);
  // A number cell is never a missing word.
  EXPECT_EQ(classifier.ClassifyNumber("-").kind, TCellKind::Invalid);
}

TEST(CellClass, TableAndSheetReadEachTextAlike) {
  for (const TCellCase& c : kCases) {
    const std::string table_bytes = "expr,calc\n1," + c.text + "\n";
    TMemorySource table(table_bytes);
    const TTableRead csv = ReadTable(table, TInputFormat::Csv, {}, 100);
    const std::string sheet_bytes =
        testing::BuildWorkbook({"<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>expr</t></is></c>"
                                "<c r=\"B1\" t=\"inlineStr\"><is><t>calc</t></is></c></row>"
                                "<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\" t=\"inlineStr\"><is><t>" +
                                c.text + "</t></is></c></row>"});
    TMemorySource sheet(sheet_bytes);
    const TXlsxRead xlsx = ReadXlsx(sheet, {}, 100);
    if (c.kind == TCellKind::Number) {
      ASSERT_FALSE(csv.error) << c.text << ": " << csv.error->message;
      ASSERT_FALSE(xlsx.error) << c.text << ": " << xlsx.error->message;
      ASSERT_EQ(csv.columns.calc.size(), 1u) << c.text;
      ASSERT_EQ(xlsx.columns.calc.size(), 1u) << c.text;
      ExpectSameDouble(csv.columns.calc[0], c.value, c.text);
      ExpectSameDouble(xlsx.columns.calc[0], c.value, c.text);
      EXPECT_EQ(xlsx.numbers_as_text, 1) << c.text;
      continue;
    }
    ASSERT_TRUE(csv.error) << c.text;
    ASSERT_TRUE(xlsx.error) << c.text;
    if (c.kind == TCellKind::Missing) {
      // The only row is skipped.
      EXPECT_EQ(csv.error->message, "no rows with both an expr and a calc value.") << c.text;
      EXPECT_EQ(xlsx.error->message, "no rows with both an expr and a calc value.") << c.text;
      continue;
    }
    const std::string rest = "\"" + c.shown + "\" " + Words(c.kind);
    EXPECT_EQ(csv.error->message, "line 2, column calc: " + rest) << c.text;
    EXPECT_EQ(xlsx.error->message, "Sheet1!B2: " + rest) << c.text;
    EXPECT_EQ(csv.error->line, 2);
    EXPECT_EQ(xlsx.error->line, 2);
    EXPECT_EQ(csv.error->column, 2);
    EXPECT_EQ(xlsx.error->column, 2);
  }
}

}  // namespace
}  // namespace velmora
