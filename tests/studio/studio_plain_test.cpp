// The studio's plain parts: its command line in the companion's forms and
// back, the column guesses, the preview's records, the clipboard's text, the
// recent files, and that no export replaces an input.

#include <QSettings>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "ColumnGuess.h"
#include "RecentFiles.h"
#include "StudioExports.h"
#include "StudioRun.h"
#include "StudioTestSupport.h"
#include "TablePreview.h"

using namespace velmora;
using namespace velmora::studio;

namespace {

std::string FileText(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

class TStudioPlainTest : public QObject {
  Q_OBJECT

 private slots:
  void CommandLineTakesTheCompanionsForms() {
    const TStudioArguments parsed = ParseStudioArguments(
        {"--expr=pIC50", "--calc",    "pred_RF", "--calc=pred_SVM", "--set",       "3", "--id", "ID",         "--sheet",
         "Data",         "--missing", "NA,,-",   "--decimal-comma", "--delimiter", ";", "--ci", "--ci-level", "0.9",
         "--seed",       "7",         "t.xlsx"});
    QVERIFY(!parsed.error);
    const TStudioChoice& choice = parsed.choice;
    QCOMPARE(choice.file, std::string("t.xlsx"));
    QCOMPARE(choice.Format(), TInputFormat::Xlsx);
    QVERIFY((choice.table.choice.expr == TColumnRef{"pIC50", 0}));
    QVERIFY((choice.calc == std::vector<std::string>{"pred_RF", "pred_SVM"}));
    QVERIFY((choice.set == TColumnRef{"", 3}));
    QVERIFY((choice.table.choice.id == TColumnRef{"ID", 0}));
    QVERIFY((*choice.table.conversion.missing == std::vector<std::string>{"NA", "", "-"}));
    QCOMPARE(*choice.table.syntax.delimiter, ';');
    QVERIFY(choice.table.syntax.decimal_comma && choice.intervals);
    QCOMPARE(*choice.level, 0.9);
    QCOMPARE(*choice.seed, std::uint64_t{7});
    // Written back as the companion's arguments, they read as the same choice.
    std::vector<std::string> again = CompanionReadArguments(choice);
    again.push_back(choice.file);
    const TStudioChoice reread = ParseStudioArguments(again).choice;
    QVERIFY(reread.table.choice.expr == choice.table.choice.expr && reread.calc == choice.calc);
    QVERIFY(reread.set == choice.set && reread.table.choice.id == choice.table.choice.id);
    QVERIFY(reread.table.conversion.missing == choice.table.conversion.missing);
    QVERIFY(reread.table.syntax.delimiter == choice.table.syntax.delimiter && reread.level == choice.level);
    QVERIFY(reread.seed == choice.seed && reread.table.choice.sheet == choice.table.choice.sheet);
  }

  void CommandLineErrorsInTheCompanionsWords() {
    const struct {
      std::vector<std::string> arguments;
      const char* error;
    } cases[] = {
        {{"--expr"}, "option '--expr' requires an argument"},
        {{"--colour", "x"}, "unrecognized option '--colour'"},
        {{"--ci=yes", "f.csv"}, "option '--ci' doesn't allow an argument"},
        {{"--calc", "pred_*", "f.csv"}, "--calc needs --expr too"},
        {{"--expr", "y", "--calc", "p", "--set", "y", "f.csv"}, "--set and --expr name the same column"},
        {{"--ci-level", "0.9", "f.csv"}, "--ci-level needs --ci"},
        {{"--ci", "--resamples", "99", "f.csv"}, "invalid --resamples value '99' (a whole number from 100 to 1000000)"},
        {{"--expr", "0", "f.csv"}, "invalid --expr value '0' (a header name, or a column number from 1)"},
        {{"a.csv", "b.csv"}, "one FILE at most, not 2"},
    };
    for (const auto& c : cases) {
      const TStudioArguments parsed = ParseStudioArguments(c.arguments);
      QVERIFY2(parsed.error, c.error);
      QCOMPARE(*parsed.error, std::string(c.error));
    }
  }

  void GuessesTheColumnsAUserExpects() {
    const struct {
      std::vector<std::string> names;
      std::optional<std::size_t> expr, set, id;
      std::vector<std::size_t> models;
    } cases[] = {
        // pandas' index column has no name.
        {{"", "ID", "pIC50", "pred_RF", "pred_SVM", "Set"}, 2, 5, 1, {3, 4}},
        {{" Observed ", "Calc_A", "split", "Name"}, 0, 2, 3, {1}},
        {{"compound", "y", "PREDICTED", "measured"}, 1, std::nullopt, 0, {2}},
        {{"pKi", "pEC50", "model"}, 0, std::nullopt, std::nullopt, {}},
        {{"a", "b"}, std::nullopt, std::nullopt, std::nullopt, {}},
    };
    for (const auto& c : cases) {
      const TColumnGuess guess = GuessColumns(c.names);
      QCOMPARE(guess.expr, c.expr);
      QCOMPARE(guess.set, c.set);
      QCOMPARE(guess.id, c.id);
      QVERIFY(guess.models == c.models);
    }
  }

  void PreviewSplitsRecordsAsATable() {
    const TPreview preview =
        PreviewTableText("\xEF\xBB\xBFname;\"a;b\"\r\n\"say \"\"hi\"\"\";2,5\n\"two\nlines\";3\n4;5\n", ';', true, 2);
    QVERIFY((preview.header == std::vector<std::string>{"name", "a;b"}));
    QCOMPARE(preview.rows.size(), std::size_t{2});
    QVERIFY((preview.rows[0] == std::vector<std::string>{"say \"hi\"", "2,5"}));
    QVERIFY((preview.rows[1] == std::vector<std::string>{"two\nlines", "3"}));
    const TPreview plain = PreviewTableText("1\t2\n3\t4", '\t', false, 10);
    QVERIFY(plain.header.empty());
    QVERIFY((plain.rows == std::vector<std::vector<std::string>>{{"1", "2"}, {"3", "4"}}));
  }

  // A workbook's sheets are listed in tab order, and the chosen one is read.
  void WorkbookSheetIsChosenAndRead() {
    const std::string workbook = VELMORA_STUDIO_FIXTURES "/sheets.xlsx";
    const TPreview preview = PreviewFile(workbook, TInputFormat::Xlsx, {});
    QVERIFY(!preview.problem);
    QVERIFY((preview.sheets == std::vector<std::string>{"Data", "Other"}));
    for (const auto& [sheet, rows] : {std::pair{"Data", 4}, std::pair{"Other", 3}}) {
      TStudioChoice choice =
          ParseStudioArguments({"--expr", "pIC50", "--calc", "pred_A", "--sheet", sheet, workbook}).choice;
      const TStudioRun run = RunStudio(choice, '.');
      QVERIFY(run.Completed());
      QCOMPARE(*run.input.sheet, std::string(sheet));
      QCOMPARE(run.study->cells.front().agreement.n, rows);
    }
  }

  void ClipboardTextPastesIntoCells() {
    QCOMPARE(TabSeparated({{"Model", "R2"}, {"pred_RF", "0.8071"}, {"a\tb", "say \"x\""}, {"two\nlines", ""}}),
             std::string("Model\tR2\npred_RF\t0.8071\n\"a\tb\"\t\"say \"\"x\"\"\"\n\"two\nlines\"\t\n"));
  }

  void RecentFilesKeepTheLatestOnce() {
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    for (int i = 0; i < 10; ++i) RememberFile(settings, dir.filePath(QString("f%1.csv").arg(i)));
    RememberFile(settings, dir.filePath("f5.csv"));
    const QStringList files = RecentFiles(settings);
    QCOMPARE(files.size(), kRecentFiles);
    QCOMPARE(files[0], dir.filePath("f5.csv"));
    QCOMPARE(files[1], dir.filePath("f9.csv"));
    QCOMPARE(files.count(dir.filePath("f5.csv")), 1);
    QVERIFY(!files.contains(dir.filePath("f1.csv")));
  }

  // An export is refused over the input, named as given, another way or
  // through a second link; the input keeps its bytes.
  void NoExportReplacesTheInput() {
    QTemporaryDir dir;
    const QString input = dir.filePath("study.csv");
    { std::ofstream(input.toStdString()) << "expr,calc\n1,2\n"; }
    QVERIFY(::link(input.toLocal8Bit().constData(), dir.filePath("link.csv").toLocal8Bit().constData()) == 0);
    TStudioRun run;
    run.choice.file = input.toStdString();
    for (const QString& target : {input, dir.path() + "/./study.csv", dir.filePath("link.csv")}) {
      const std::optional<std::string> problem = WriteExport(run, target.toStdString(), "<html>");
      QVERIFY(problem);
      QCOMPARE(*problem, target.toStdString() + ": is the input; choose another name");
    }
    QCOMPARE(FileText(input), std::string("expr,calc\n1,2\n"));
    QVERIFY(!WriteExport(run, dir.filePath("page.html").toStdString(), "<html>"));
    QCOMPARE(FileText(dir.filePath("page.html")), std::string("<html>"));
  }
};

QTEST_MAIN(TStudioPlainTest)
#include "studio_plain_test.moc"
