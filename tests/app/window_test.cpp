// The real window in the offscreen platform: layout, focus, keys, Start and
// the error box.

#include <QFontInfo>
#include <QTest>
#include <string>

#include "Application.h"
#include "BoxCloser.h"
#include "TempFolder.h"
#include "TestWindow.h"
#include "Unit1.h"

using velmora::TApplication;
using velmora::support::TBoxCloser;

class WindowTest : public QObject {
  Q_OBJECT

 private:
  velmora::support::TTestWindow form;
  velmora::support::TTempFolder folder{"window"};

  void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

 private slots:
  void init() { QVERIFY(form.Open()); }
  void cleanup() { form.Close(); }

  void geometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::newRow("Button1") << "Button1" << QRect(496, 288, 57, 17) << "Exit" << 11 << true;
    QTest::newRow("Button2") << "Button2" << QRect(392, 288, 57, 17) << "Start" << 11 << true;
    QTest::newRow("Edit1") << "Edit1" << QRect(392, 256, 161, 21) << "ExprCalc.txt" << 11 << false;
    QTest::newRow("Edit8") << "Edit8" << QRect(392, 88, 153, 24) << "***" << 13 << true;
    QTest::newRow("Edit10") << "Edit10" << QRect(392, 120, 153, 24) << "***" << 13 << true;
    QTest::newRow("Edit11") << "Edit11" << QRect(392, 152, 153, 24) << "***" << 13 << true;
    QTest::newRow("Edit12") << "Edit12" << QRect(392, 184, 153, 24) << "***" << 13 << true;
  }
  void geometry() {
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(QString, text);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    const std::map<QString, QWidget*> widgets = {
        {"Button1", form->Button1}, {"Button2", form->Button2}, {"Edit1", form->Edit1},  {"Edit8", form->Edit8},
        {"Edit10", form->Edit10},   {"Edit11", form->Edit11},   {"Edit12", form->Edit12}};
    QWidget* widget = widgets.at(name);
    QCOMPARE(widget->geometry(), rect);
    const QString shown = qobject_cast<QPushButton*>(widget) ? qobject_cast<QPushButton*>(widget)->text()
                                                             : qobject_cast<QLineEdit*>(widget)->text();
    QCOMPARE(shown, text);
    QCOMPARE(widget->font().family(), QString("MS Sans Serif"));
    QCOMPARE(widget->font().pixelSize(), pixels);
    QCOMPARE(widget->font().bold(), bold);
  }

  void window() {
    QCOMPARE(form->windowTitle(), QString("Velmora"));
    QCOMPARE(form->size(), QSize(592, 339));
    QCOMPARE(form->Label1->text(), QString("***"));
    QCOMPARE(form->Label1->pos(), QPoint(392, 224));
    QCOMPARE(form->font().pixelSize(), 11);
    QCOMPARE(form->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(!form->Button1->isDefault() && !form->Button1->autoDefault());
    QVERIFY(!form->Button2->isDefault() && !form->Button2->autoDefault());
    QCOMPARE(TApplication::Title(), QString("window_test"));
  }

  void tabOrder() {
    QCOMPARE(QApplication::focusWidget(), form->Button1);
    const QWidget* expected[] = {form->Button2, form->Edit1,  form->Edit8,  form->Edit10,
                                 form->Edit11,  form->Edit12, form->Button1};
    for (const QWidget* next : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
  }

  void enterOrSpaceOnExitEnds_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }
  void enterOrSpaceOnExitEnds() {
    QFETCH(int, key);
    QTest::keyClick(form->Button1, Qt::Key(key));
    QCOMPARE(form.Ended(), 1);
  }

  void otherKeysDoNothing() {
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QTest::keyClick(form->Button1, Qt::Key_A);
    QCOMPARE(form.Ended(), 0);
  }

  void startReadsTheFileAndKeepsTheFocus() {
    form->Edit1->setText(QString::fromStdString(folder.Write("good.txt", "3\n1 2\n2 4\n3 7\n")));
    TBoxCloser closer;
    Click(form->Button2);
    QCOMPARE(form->Label1->text(), QString("n=3"));
    QCOMPARE(form->Label1->width(), form->Label1->sizeHint().width());
    QCOMPARE(QApplication::focusWidget(), form->Button2);
    QTest::keyClick(form->Button2, Qt::Key_Return);  // Enter repeats Start
    QCOMPARE(form->Label1->text(), QString("n=3"));
    QCOMPARE(form.Ended(), 0);
  }

  void startShowsTheFourResultsFromTheirStart() {
    form->Edit1->setText(QString::fromStdString(folder.Write("scale.txt", "3\n1 2\n2 4\n3 6\n")));
    TBoxCloser closer;
    Click(form->Button2);
    const std::pair<QLineEdit*, QString> expected[] = {{form->Edit8, "R2              = 1.0000"},
                                                       {form->Edit10, "CCC            = 0.3636"},
                                                       {form->Edit11, "<Rm^2>     = 1.0000"},
                                                       {form->Edit12, "IIC              = 0.0000"}};
    for (const auto& [edit, text] : expected) {
      QCOMPARE(edit->text(), text);
      QCOMPARE(edit->cursorPosition(), 0);  // the label stays in view
    }
    QCOMPARE(form->windowTitle(), QString("Vedovoda zi zarovoruvav"));
  }

  void failureShowsAnErrorBoxAndStartWorksAgain() {
    form->Edit1->setText(QString::fromStdString(folder.Write("bad.txt", "2\n1,5 2\n")));
    TBoxCloser closer;
    Click(form->Button2);
    QCOMPARE(closer.Shown().size(), size_t(1));
    QCOMPARE(closer.Shown()[0].text, QString("Invalid numeric input."));
    QCOMPARE(closer.Shown()[0].title, QString("window_test"));
    QCOMPARE(closer.Shown()[0].icon, QMessageBox::Critical);
    QCOMPARE(form->Label1->text(), QString("n=2"));

    form->Edit1->setText(QString::fromStdString(folder.Write("five.txt", "5\n")));
    Click(form->Button2);
    QCOMPARE(form->Label1->text(), QString("n=5"));
    QCOMPARE(form.Ended(), 0);
  }

  void notOpenableShowsTheNoticeThenEnds() {
    form->Edit1->setText("/nonexistent/a&b.txt");
    TBoxCloser closer;
    Click(form->Button2);
    QVERIFY(!closer.Shown().empty());
    QCOMPARE(closer.Shown()[0].text,
             QString("File /nonexistent/a&b.txt is not found\nThe calculation is impossible. Check up your file. "
                     "Program will be halted"));
    QCOMPARE(closer.Shown()[0].icon, QMessageBox::NoIcon);
    QCOMPARE(form.Ended(), 1);
  }

  void exitClickEnds() {
    Click(form->Button1);
    QCOMPARE(form.Ended(), 1);
  }
};

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  WindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
