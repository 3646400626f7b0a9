// The pieces of velmora-stats that the transcripts reach only in part: the
// argument table, the number text of the JSON lines and its string escaping.

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Companion.h"
#include "FileContents.h"
#include "Options.h"
#include "RunInput.h"
#include "TempFolder.h"
#include "outputs/JsonLine.h"
#include "outputs/Texts.h"
#include "text/Utf8.h"

namespace velmora::cli {
namespace {

TParsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "velmora-stats");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return ParseArguments(static_cast<int>(args.size()), argv.data());
}

TEST(ParseArguments, OptionsAndFilesInAnyOrder) {
  const TParsed ok = Parse({"a.txt", "--json", "--max-pairs=25", "-", "--", "--b.txt"});
  ASSERT_EQ(ok.command, TCommand::Run) << ok.error;
  EXPECT_TRUE(ok.request.outputs.json);
  EXPECT_EQ(ok.request.input.max_pairs, 25);
  EXPECT_EQ(ok.request.files, (std::vector<std::string>{"a.txt", "-", "--b.txt"}));
  EXPECT_FALSE(ok.request.outputs.plot_file);
}

TEST(ParseArguments, DefaultsAndSingleFileOutputs) {
  const TParsed parsed = Parse({"--save-as", "out.txt", "--plot", "p.png"});
  ASSERT_EQ(parsed.command, TCommand::Run) << parsed.error;
  EXPECT_EQ(parsed.request.files, std::vector<std::string>{"ExprCalc.txt"});
  EXPECT_EQ(parsed.request.input.max_pairs, 10000000);
  EXPECT_EQ(parsed.request.outputs.plot_file.value_or(""), "p.png");
  EXPECT_EQ(parsed.request.outputs.save_as_file.value_or(""), "out.txt");
  EXPECT_FALSE(parsed.request.outputs.json);
}

struct TUsageCase {
  std::string name;
  std::vector<std::string> args;
  std::string error;
};

void PrintTo(const TUsageCase& usage_case, std::ostream* out) { *out << usage_case.name; }

class UsageErrors : public ::testing::TestWithParam<TUsageCase> {};

TEST_P(UsageErrors, Refused) {
  const TParsed parsed = Parse(GetParam().args);
  EXPECT_EQ(parsed.command, TCommand::UsageError);
  EXPECT_EQ(parsed.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UsageErrors,
    ::testing::Values(
        TUsageCase{"MaxPairsAboveInt32",
                   {"--max-pairs", "2147483648"},
                   "invalid --max-pairs value '2147483648' (a whole number from 1 to 2147483647)"},
        TUsageCase{"MaxPairsNegative",
                   {"--max-pairs", "-5"},
                   "invalid --max-pairs value '-5' (a whole number from 1 to 2147483647)"},
        TUsageCase{"MaxPairsExponent",
                   {"--max-pairs", "1e3"},
                   "invalid --max-pairs value '1e3' (a whole number from 1 to 2147483647)"},
        TUsageCase{
            "MaxPairsEmpty", {"--max-pairs="}, "invalid --max-pairs value '' (a whole number from 1 to 2147483647)"},
        TUsageCase{"PlotWithoutValue", {"--plot"}, "option '--plot' requires an argument"},
        TUsageCase{"JsonWithValue", {"--json=yes"}, "option '--json' doesn't allow an argument"},
        TUsageCase{"UnknownLong", {"--colour=red", "a.txt"}, "unrecognized option '--colour'"},
        TUsageCase{"UnknownShortInCluster", {"-jx", "a.txt"}, "unrecognized option '-j'"},
        TUsageCase{"SaveAsTwoFiles", {"--save-as", "s.txt", "a.txt", "b.txt"}, "--save-as takes one input file only"},
        TUsageCase{"TrainWithoutReport", {"--train", "t.txt", "a.txt"}, "--train needs --report"},
        TUsageCase{"TrainWithoutValue", {"--report", "--train"}, "option '--train' requires an argument"},
        TUsageCase{"ReportWithValue", {"--report=yes"}, "option '--report' doesn't allow an argument"},
        TUsageCase{"FigureTwoFiles", {"--figure", "f.svg", "a.txt", "b.txt"}, "--figure takes one input file only"},
        TUsageCase{"FigureExtension", {"--figure", "f.jpg"}, "--figure FILE must end in .svg, .pdf or .png: 'f.jpg'"},
        TUsageCase{"FigureSizeAlone", {"--figure-size", "600"}, "--figure-size needs --figure"},
        TUsageCase{"FigureSizeTooSmall",
                   {"--figure", "f.png", "--figure-size", "99"},
                   "invalid --figure-size value '99' (W or WxH, whole numbers from 100 to 10000)"},
        TUsageCase{"FigureSizeHalf",
                   {"--figure", "f.png", "--figure-size", "600x"},
                   "invalid --figure-size value '600x' (W or WxH, whole numbers from 100 to 10000)"},
        TUsageCase{"FigureSizeSigned",
                   {"--figure", "f.png", "--figure-size", "+600"},
                   "invalid --figure-size value '+600' (W or WxH, whole numbers from 100 to 10000)"},
        TUsageCase{"SaveAsExactTwoFiles",
                   {"--save-as-exact", "s.txt", "a.csv", "b.txt"},
                   "--save-as-exact takes one input file only"},
        TUsageCase{
            "FormatUnknown", {"--format", "xls", "a.xls"}, "invalid --format value 'xls' (pairs, csv, tsv or xlsx)"},
        TUsageCase{"ExprAlone", {"--expr", "pIC50", "a.csv"}, "--expr needs --calc too"},
        TUsageCase{"CalcAlone", {"--calc", "2", "a.csv"}, "--calc needs --expr too"},
        TUsageCase{"ColumnZero",
                   {"--expr", "0", "--calc", "2", "a.csv"},
                   "invalid --expr value '0' (a header name, or a column number from 1)"},
        TUsageCase{"ColumnBlank",
                   {"--expr", "1", "--calc", "  ", "a.csv"},
                   "invalid --calc value '  ' (a header name, or a column number from 1)"},
        TUsageCase{"NameWithoutHeader",
                   {"--no-header", "--expr", "1", "--calc", "pred", "a.csv"},
                   "--calc 'pred' names a column by its header, but --no-header says there is none"},
        TUsageCase{"DecimalCommaWithCommaDelimiter",
                   {"--decimal-comma", "a.csv"},
                   "--decimal-comma needs a delimiter other than ',' (such as --delimiter ';')"},
        TUsageCase{"DecimalCommaWithCommaGiven",
                   {"--decimal-comma", "--delimiter", ",", "a.tsv"},
                   "--decimal-comma needs a delimiter other than ',' (such as --delimiter ';')"},
        TUsageCase{"DelimiterTwoBytes",
                   {"--delimiter", ";;", "a.csv"},
                   "invalid --delimiter value ';;' (one byte, not a quote or a line end)"},
        TUsageCase{"DelimiterQuote",
                   {"--delimiter", "\"", "a.csv"},
                   "invalid --delimiter value '\"' (one byte, not a quote or a line end)"},
        TUsageCase{"TableOptionForPairs",
                   {"--format", "pairs", "--no-header", "a.csv"},
                   "--no-header applies to csv and tsv tables, not to --format pairs"},
        TUsageCase{"SameColumnByNumber",
                   {"--expr", "2", "--calc", "2", "a.csv"},
                   "--expr and --calc name the same column '2'"},
        TUsageCase{"SameColumnByName",
                   {"--expr", " pred", "--calc", "pred", "a.csv"},
                   "--expr and --calc name the same column 'pred'"},
        TUsageCase{"StandardInputTwice",
                   {"--report", "--train", "-", "a.txt", "-"},
                   "standard input '-' cannot be both a FILE and the --train file"},
        TUsageCase{"MissingForPairs",
                   {"--format", "pairs", "--missing", "-", "a.txt"},
                   "--missing applies to csv and tsv tables, not to --format pairs"},
        // Which problem wins when there are several: the first bad argument,
        // then the report's check, the outputs', the columns', the input's.
        TUsageCase{"UnknownBeforeHelp", {"--bogus", "--help"}, "unrecognized option '--bogus'"},
        TUsageCase{"ValueBeforeChecks",
                   {"--train", "t", "--max-pairs", "0"},
                   "invalid --max-pairs value '0' (a whole number from 1 to 2147483647)"},
        TUsageCase{"ReportBeforeOutputs", {"--plot", "p", "--train", "t", "a", "b"}, "--train needs --report"},
        TUsageCase{"OneFileBeforeFigureSize",
                   {"--figure-size", "200", "--plot", "p", "a", "b"},
                   "--plot takes one input file only"},
        TUsageCase{"FigureBeforeSaveAsExact",
                   {"--save-as-exact", "x", "--figure", "f.svg", "a", "b"},
                   "--figure takes one input file only"},
        TUsageCase{
            "OutputsBeforeColumns", {"--expr", "x", "--save-as", "s", "a", "b"}, "--save-as takes one input file only"},
        TUsageCase{"ColumnsBeforePairs", {"--format", "pairs", "--expr", "1", "a"}, "--expr needs --calc too"},
        TUsageCase{"HeaderNameBeforePairs",
                   {"--format", "pairs", "--no-header", "--expr", "x", "--calc", "2", "a"},
                   "--expr 'x' names a column by its header, but --no-header says there is none"}),
    [](const ::testing::TestParamInfo<TUsageCase>& info) { return info.param.name; });

TEST(ParseArguments, ReportAndTraining) {
  const TParsed parsed = Parse({"a.txt", "--train", "t.txt", "b.txt", "--report"});
  ASSERT_EQ(parsed.command, TCommand::Run) << parsed.error;
  EXPECT_TRUE(parsed.request.report.enabled);
  EXPECT_EQ(parsed.request.report.train_file.value_or(""), "t.txt");
  EXPECT_EQ(parsed.request.files, (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_FALSE(Parse({"a.txt"}).request.report.enabled);
}

TEST(ParseArguments, FigureAndItsSize) {
  const TParsed parsed = Parse({"--figure", "f.pdf", "--figure-size=640x400", "a.txt"});
  ASSERT_EQ(parsed.command, TCommand::Run) << parsed.error;
  EXPECT_EQ(parsed.request.outputs.figure_file.value_or(""), "f.pdf");
  EXPECT_EQ(parsed.request.outputs.figure_size, (TFigureSize{640, 400}));
  EXPECT_EQ(ParseFigureSize("10000"), (TFigureSize{10000, 10000}));
  EXPECT_EQ(ParseFigureSize("100x10000"), (TFigureSize{100, 10000}));
  EXPECT_FALSE(ParseFigureSize("10001"));
  EXPECT_FALSE(ParseFigureSize("640X400"));
  EXPECT_FALSE(ParseFigureSize("640x400x2"));
  EXPECT_FALSE(Parse({"--figure", "f.svg"}).request.outputs.figure_size);
}

TEST(ParseArguments, TableOptions) {
  const TParsed parsed = Parse({"--expr", " pIC50 ", "--calc=3", "--delimiter", ";", "--decimal-comma", "--no-header",
                                "--save-as-exact", "x.txt", "a.csv"});
  ASSERT_EQ(parsed.command, TCommand::UsageError);  // a name with --no-header
  const TParsed ok = Parse(
      {"--expr", " pIC50 ", "--calc=3", "--delimiter", ";", "--decimal-comma", "--save-as-exact", "x.txt", "a.csv"});
  ASSERT_EQ(ok.command, TCommand::Run) << ok.error;
  EXPECT_EQ(ok.request.input.table.choice.expr, (TColumnRef{"pIC50", 0}));
  EXPECT_EQ(ok.request.input.table.choice.calc, (TColumnRef{"", 3}));
  EXPECT_EQ(ok.request.input.table.syntax.delimiter, ';');
  EXPECT_TRUE(ok.request.input.table.syntax.decimal_comma);
  EXPECT_TRUE(ok.request.input.table.syntax.header);
  EXPECT_EQ(ok.request.outputs.save_as_exact_file.value_or(""), "x.txt");
  EXPECT_FALSE(ok.request.input.format);
  EXPECT_FALSE(ok.request.input.table.conversion.missing);
  // Columns by number choose a pairs file's columns.
  const TParsed pairs = Parse({"--format", "pairs", "--expr", "2", "--calc", "1", "a.txt"});
  ASSERT_EQ(pairs.command, TCommand::Run) << pairs.error;
  EXPECT_EQ(pairs.request.input.table.choice.expr, (TColumnRef{"", 2}));
  using Words = std::vector<std::string>;
  EXPECT_EQ(Parse({"--missing", " - ,.,,NA ", "a.csv"}).request.input.table.conversion.missing,
            (Words{" - ", ".", "", "NA "}));
  EXPECT_EQ(Parse({"--missing=", "a.csv"}).request.input.table.conversion.missing, (Words{""}));
}

TEST(ParseArguments, FormatFromOptionOrName) {
  const TParsed by_name = Parse({"a.csv", "b.TSV", "c.tab", "d.txt", "e.csv.txt", "-", "csv"});
  ASSERT_EQ(by_name.command, TCommand::Run) << by_name.error;
  std::vector<TInputFormat> formats;
  for (const std::string& file : by_name.request.files) formats.push_back(FormatOf(by_name.request, file));
  using enum TInputFormat;
  EXPECT_EQ(formats, (std::vector<TInputFormat>{Csv, Tsv, Tsv, Pairs, Pairs, Pairs, Pairs}));
  const TParsed forced = Parse({"--format", "tsv", "a.csv", "-"});
  ASSERT_EQ(forced.command, TCommand::Run) << forced.error;
  EXPECT_EQ(FormatOf(forced.request, "a.csv"), Tsv);
  EXPECT_EQ(FormatOf(forced.request, "-"), Tsv);
}

TEST(ParseArguments, HelpAndVersionWinOverTheRest) {
  EXPECT_EQ(Parse({"a.txt", "--help", "--bogus"}).command, TCommand::Help);
  EXPECT_EQ(Parse({"--version"}).command, TCommand::Version);
  EXPECT_EQ(Parse({"--max-pairs", "2147483647"}).request.input.max_pairs, 2147483647);
}

// The shortest text that reads back to the same double, as the JSON lines
// write it (the JSON library's own writer gives 1.0 for 1 and is not always
// the shortest).
TEST(NumberText, ShortestRoundTripForm) {
  EXPECT_EQ(ShortestNumberText(1.0), "1");
  EXPECT_EQ(ShortestNumberText(-0.0), "-0");
  EXPECT_EQ(ShortestNumberText(0.1), "0.1");
  EXPECT_EQ(ShortestNumberText(4.0 / 11.0), "0.36363636363636365");
  EXPECT_EQ(ShortestNumberText(1e21), "1e+21");
  EXPECT_EQ(ShortestNumberText(1.0681335262607838e-05), "1.0681335262607838e-05");
  EXPECT_EQ(ShortestNumberText(5e-324), "5e-324");
  EXPECT_EQ(ShortestNumberText(-DBL_MAX), "-1.7976931348623157e+308");
  std::mt19937_64 engine(7);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = engine();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    const std::string text = ShortestNumberText(value);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    ASSERT_EQ(text.find(','), std::string::npos);
  }
}

TEST(Distance, StoredAbsoluteDifference) {
  EXPECT_EQ(Distance(0.25, 1.0).value_or(-1), 0.75);
  EXPECT_EQ(Distance(1.0, 0.25).value_or(-1), 0.75);
  // The doubles nearest 0.1 and 0.3 differ by a value that is itself a double
  // (python3: float(Fraction(0.3) - Fraction(0.1)) == 0.19999999999999998).
  EXPECT_EQ(ShortestNumberText(Distance(0.1, 0.3).value_or(-1)), "0.19999999999999998");
  EXPECT_FALSE(Distance(DBL_MAX, -DBL_MAX));
}

TEST(JsonLine, NullsAndEscapedTexts) {
  TRunValues values;
  values.file = "a \"b\"\\c\td";
  values.n = -3;
  values.calc_column = "pred \"x\"";
  values.skipped = 12;
  values.error = "line one\nline two.";
  EXPECT_EQ(JsonLine(values),
            "{\"file\":\"a \\\"b\\\"\\\\c\\td\",\"format\":\"pairs\",\"expr_column\":null,"
            "\"calc_column\":\"pred "
            "\\\"x\\\"\",\"n\":-3,\"skipped\":12,\"min_expr\":null,\"max_expr\":null,\"min_calc\":null,"
            "\"max_calc\":null,\"r\":null,\"r2\":null,\"ccc\":null,\"iic\":null,\"rm2\":null,"
            "\"rm2_expr_on_calc\":null,\"rm2_calc_on_expr\":null,\"delta_rm2\":null,"
            "\"error\":\"line one\\nline two.\"}");
}

TEST(JsonLine, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  TRunValues values;
  values.file = "caf\xE9\xFF.txt";  // Latin-1 e acute, then a byte no UTF-8 text holds
  values.error = "File caf\xE9\xFF.txt is not found";
  std::string line;
  ASSERT_NO_THROW(line = JsonLine(values));
  EXPECT_NE(line.find("\"file\":\"caf\xEF\xBF\xBD\xEF\xBF\xBD.txt\""), std::string::npos) << line;
  EXPECT_NE(line.find("\"error\":\"File caf\xEF\xBF\xBD\xEF\xBF\xBD.txt is not found\""), std::string::npos) << line;
  // Valid UTF-8 passes unchanged.
  values.file = "m\xC3\xBCller.txt";
  EXPECT_NE(JsonLine(values).find("\"file\":\"m\xC3\xBCller.txt\""), std::string::npos);
}

// Well-formed UTF-8 by the table of RFC 3629; the JSON text replaces exactly
// the names said not to be UTF-8.
TEST(IsUtf8, WellFormedSequencesOnly) {
  const std::pair<std::string, bool> cases[] = {
      {"plain.txt", true},
      {"", true},
      {"m\xC3\xBCller", true},     // U+00FC
      {"\xE2\x82\xAC", true},      // U+20AC
      {"\xF0\x9F\x98\x80", true},  // U+1F600
      {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF, the last
      {"\xED\x9F\xBF", true},      // U+D7FF, just below the surrogates
      {"x\xFF.txt", false},
      {"x\xFE.txt", false},
      {"\xC0\xAF", false},          // overlong "/"
      {"\xE0\x80\xAF", false},      // overlong "/"
      {"\xF0\x80\x80\xAF", false},  // overlong "/"
      {"\xED\xA0\x80", false},      // U+D800, a surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xE2\x82", false},          // cut short
      {"\x80", false},              // a lone continuation byte
      {"\xC3\x28", false},          // a lead byte without its continuation
  };
  for (const auto& [text, utf8] : cases) {
    EXPECT_EQ(IsUtf8(text), utf8) << testing::PrintToString(text);
    TRunValues values;
    values.file = text;
    const std::string line = JsonLine(values);
    EXPECT_EQ(line.find("\xEF\xBF\xBD") == std::string::npos, utf8) << line;
    EXPECT_EQ(line.find("\"file_bytes\":") == std::string::npos, utf8) << line;
  }
}

TEST(JsonLine, ANameThatIsNotUtf8IsAlsoGivenAsItsBytes) {
  TRunValues a;
  a.file = "x\xFF.txt";
  TRunValues b;
  b.file = "x\xFE.txt";
  const std::string tail =
      ",\"format\":\"pairs\",\"expr_column\":null,\"calc_column\":null,\"n\":null,\"skipped\":null,"
      "\"min_expr\":null,\"max_expr\":null,\"min_calc\":null,\"max_calc\":null,\"r\":null,"
      "\"r2\":null,\"ccc\":null,\"iic\":null,\"rm2\":null,\"rm2_expr_on_calc\":null,\"rm2_calc_on_expr\":null,"
      "\"delta_rm2\":null,\"error\":null}";
  // "x" 78, "." 2e, "t" 74, "x" 78, "t" 74.
  EXPECT_EQ(JsonLine(a), "{\"file\":\"x\xEF\xBF\xBD.txt\",\"file_bytes\":\"78ff2e747874\"" + tail);
  EXPECT_EQ(JsonLine(b), "{\"file\":\"x\xEF\xBF\xBD.txt\",\"file_bytes\":\"78fe2e747874\"" + tail);
}

using support::Contents;

// The plot square of four.txt drawn after pairs1500.txt, whose markers reach
// other pixels of the margin that the plot's clearing leaves, equals the
// square of four.txt alone.
TEST(RunFiles, EachFileDrawsOnASurfaceOfItsOwn) {
  const support::TTempFolder folder("cli");
  std::FILE* sink = std::fopen("/dev/null", "w");
  TRunRequest options;
  options.files = {VELMORA_CLI_FIXTURES "/pairs1500.txt", VELMORA_CLI_FIXTURES "/four.txt"};
  options.outputs.plot_file = folder.PathOf("after.png");
  EXPECT_EQ(RunFiles(options, sink, sink), kExitCompleted);
  options.files = {VELMORA_CLI_FIXTURES "/four.txt"};
  options.outputs.plot_file = folder.PathOf("alone.png");
  EXPECT_EQ(RunFiles(options, sink, sink), kExitCompleted);
  std::fclose(sink);
  const std::string alone = Contents(folder.PathOf("alone.png"));
  EXPECT_FALSE(alone.empty());
  EXPECT_EQ(Contents(folder.PathOf("after.png")), alone);
}

// A table's record: the kept pairs, the skipped row, the header names and
// the count; a problem stops it before any count.
// The record of a run on `file` with the default request.
TRunRecord RunOn(const std::string& file) {
  TRunRequest request;
  request.input.max_pairs = 1000;
  return RunInput(file, request, StudyRequestOf(request, std::nullopt));
}

TEST(RunInput, ReadsATableIntoTheRecord) {
  const support::TTempFolder folder("cli");
  const TRunRecord read = RunOn(folder.Write("ab.csv", "a,b\n1,2\nNA,0\n3,4\n"));
  EXPECT_EQ(read.input.count, 2);
  EXPECT_EQ(std::vector<double>(read.Expr().begin(), read.Expr().end()), (std::vector<double>{1, 3}));
  EXPECT_EQ(std::vector<double>(read.Calc().begin(), read.Calc().end()), (std::vector<double>{2, 4}));
  EXPECT_EQ(read.input.skipped, 1);
  EXPECT_EQ(read.input.expr_column, "a");
  EXPECT_EQ(read.input.calc_column, "b");
  ASSERT_TRUE(read.Agreement());
  EXPECT_EQ(read.Agreement()->window.r, 1.0);  // two points: a perfect line
  EXPECT_EQ(WindowTexts(read, '.').front(), "n=2");

  const TRunRecord bad = RunOn(folder.Write("bad.csv", "a,b\n1,2\n3,x\n"));
  EXPECT_EQ(bad.problem, "line 3, column b: \"x\" is not a number.");
  EXPECT_FALSE(bad.input.count);
  EXPECT_FALSE(bad.Agreement());
  EXPECT_TRUE(WindowTexts(bad, '.').empty());
}

// A pairs file whose third record is not a number: the count is shown, then
// the failure, as the window shows them; no analysis.
TEST(RunInput, APairsFileFailingPartWayKeepsItsCount) {
  const support::TTempFolder folder("cli");
  const TRunRecord read = RunOn(folder.Write("p.txt", "4\n1 2\n2 3\n3 y\n4 5\n"));
  EXPECT_EQ(read.input.count, 4);
  EXPECT_FALSE(read.input.loaded);
  EXPECT_EQ(read.problem, "Invalid numeric input.");
  EXPECT_EQ(WindowTexts(read, '.'), std::vector<std::string>{"n=4"});
}

}  // namespace
}  // namespace velmora::cli
