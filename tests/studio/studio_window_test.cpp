// The studio's window offscreen: a choice from the command line opens on
// the study table with the first test cell selected and its report,
// comparison note and figure shown; the figure follows its kind; Cancel
// drops a run under way; an unreadable file is a message, not a run.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "StudioTestSupport.h"
#include "StudioWindow.h"

using namespace velmora;
using namespace velmora::studio;
using namespace velmora::studio::testing;

namespace {

// Closes the next message box once it shows, keeping its text.
QString CloseNextBox() {
  auto text = std::make_shared<QString>();
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, text] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
        *text = box->text();
        box->accept();
        timer->stop();
        timer->deleteLater();
      }
    }
  });
  timer->start(20);
  WaitUntil([text] { return !text->isEmpty(); });
  return *text;
}

}  // namespace

class TStudioWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void OpensOnTheStudyWithATestCellSelected() {
    TStudioWindow window;
    window.show();
    window.Open(ExampleChoice(), true);
    QVERIFY(WaitUntil([&] { return !window.Busy() && window.CurrentRun(); }));
    QCOMPARE(window.Tabs()->currentIndex(), 1);
    QCOMPARE(window.StudyModel()->rowCount(), 6);
    const int row = window.StudyView()->currentIndex().row();
    const TStudyCell* cell = window.StudyModel()->Cell(row);
    QVERIFY(cell && cell->role == TSetRole::Test);
    QVERIFY(window.ReportModel()->rowCount() > 20);
    QVERIFY(WaitUntil([&] { return window.Figure()->Showing() && !window.Busy(); }));
    // The figure's set is the selected cell's.
    QCOMPARE(window.FigureChoice().set, cell->set);
    // The table on the clipboard: a header and a line per cell.
    QCOMPARE(window.SelectedTableText().count('\n'), 7);
  }

  void FigureFollowsItsKind() {
    TStudioWindow window;
    window.show();
    window.Open(ExampleChoice(), true);
    QVERIFY(WaitUntil([&] { return !window.Busy() && window.Figure()->Showing(); }));
    window.FigureKind()->setCurrentIndex(2);
    QCOMPARE(window.FigureChoice().kind, TFigureKind::BlandAltman);
    QVERIFY(window.Busy());
    QVERIFY(WaitUntil([&] { return !window.Busy(); }));
    QVERIFY(window.Figure()->Showing());
  }

  void CancelDropsTheRun() {
    TStudioWindow window;
    window.show();
    window.Open(ExampleChoice(true), true);
    QVERIFY(window.Busy());
    window.Cancel();
    QVERIFY(!window.Busy());
    // The study finishes on its thread; its result is not shown.
    QTest::qWait(1500);
    QVERIFY(!window.CurrentRun());
    QCOMPARE(window.StudyModel()->rowCount(), 0);
    QCOMPARE(window.Tabs()->currentIndex(), 0);
  }

  void ReadProblemIsAMessageInTheCompanionsWords() {
    TStudioWindow window;
    window.show();
    TStudioChoice choice = ExampleChoice();
    choice.table.choice.expr = TColumnRef{"pIC5O", 0};
    window.Open(choice, true);
    const QString text = CloseNextBox();
    const QByteArray companion = [&] {
      QProcess process;
      process.start(VELMORA_STATS,
                    {"--expr", "pIC5O", "--calc", "pred_*", "--set", "Set", QString::fromStdString(choice.file)});
      process.waitForFinished();
      return process.readAllStandardError();
    }();
    // The companion's line is "velmora-stats: FILE: MESSAGE".
    QCOMPARE(text + "\n", QString::fromUtf8(companion).mid(QString("velmora-stats: ").size()));
    QVERIFY(!window.CurrentRun());
  }
};

QTEST_MAIN(TStudioWindowTest)
#include "studio_window_test.moc"
