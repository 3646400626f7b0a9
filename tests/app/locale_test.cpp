// The decimal separator of the window's texts, taken from the environment's
// numeric locale (this program starts with LC_ALL=de_DE.UTF-8), and the
// notice box that shows the range notice.

#include <QLabel>
#include <QScreen>
#include <QTest>
#include <string>

#include "Application.h"
#include "BoxCloser.h"
#include "TempFolder.h"
#include "TestWindow.h"
#include "Unit1.h"

using velmora::TApplication;
using velmora::support::TBoxCloser;

namespace {
constexpr const char* kStartLocale = "de_DE.UTF-8";

QLabel* TextLabel(QMessageBox* box) {
  for (QLabel* label : box->findChildren<QLabel*>()) {
    if (label->text() == box->text()) return label;
  }
  return nullptr;
}
}  // namespace

class LocaleTest : public QObject {
  Q_OBJECT

 private:
  velmora::support::TTestWindow form;
  velmora::support::TTempFolder folder{"locale"};

  // Starts on a file whose ranges are 1.25..3 and 2..6.125 and returns the
  // text of the first box shown, the range notice.
  QString RangeNotice() {
    form->Edit1->setText(QString::fromStdString(folder.Write("ranges.txt", "3\n1.25 2\n2.5 6.125\n3 4\n")));
    TBoxCloser closer;
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    return closer.Shown().empty() ? QString() : closer.Shown()[0].text;
  }

  void ChangeLocale(const char* lc_all) {
    qputenv("LC_ALL", lc_all);
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(form.get(), &change);
  }

 private slots:
  void init() { QVERIFY(form.Open()); }
  void cleanup() {
    form.Close();
    qputenv("LC_ALL", kStartLocale);
  }

  void separatorComesFromTheEnvironmentAtStartUp() {
    QCOMPARE(qgetenv("LC_ALL"), QByteArray(kStartLocale));
    // The file is still read with its full stops.
    QCOMPARE(RangeNotice(), QString("min(expr)=1,250  max(expr)=3,000  min(calc)=2,000  max(calc)=6,125"));
    QCOMPARE(form->Label1->text(), QString("n=3"));
  }

  void localeChangeReadsTheSeparatorAgain() {
    ChangeLocale("C.UTF-8");
    QCOMPARE(RangeNotice(), QString("min(expr)=1.250  max(expr)=3.000  min(calc)=2.000  max(calc)=6.125"));
    ChangeLocale(kStartLocale);
    QCOMPARE(RangeNotice(), QString("min(expr)=1,250  max(expr)=3,000  min(calc)=2,000  max(calc)=6,125"));
    ChangeLocale("xx_XX.no-such-locale");
    QCOMPARE(RangeNotice(), QString("min(expr)=1.250  max(expr)=3.000  min(calc)=2.000  max(calc)=6.125"));
  }

  void noticeBox_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
  }
  void noticeBox() {
    QFETCH(int, key);
    QString title, button_text;
    QMessageBox::Icon icon = QMessageBox::Critical;
    int buttons = 0;
    bool ok_default = false, ok_escape = false, modal = false, plain = false, left = false;
    QString label_text;
    QPoint centre, screen_centre;
    TBoxCloser inspector(key, [&](QMessageBox* box) {
      title = box->windowTitle();
      icon = box->icon();
      buttons = int(box->buttons().size());
      QAbstractButton* ok = box->button(QMessageBox::Ok);
      button_text = ok ? ok->text().remove('&') : QString();
      ok_default = ok && box->defaultButton() == ok;
      ok_escape = ok && box->escapeButton() == ok;
      modal = box->isModal();
      if (QLabel* label = TextLabel(box)) {
        label_text = label->text();
        plain = label->textFormat() == Qt::PlainText && label->buddy() == nullptr;
        left = (label->alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
      }
      centre = box->frameGeometry().center();
      screen_centre = box->screen()->availableGeometry().center();
    });
    form->ShowInfo("File a&b.txt is not found\rsecond line");
    QCOMPARE(inspector.Shown().size(), size_t(1));
    QVERIFY(inspector.Shown()[0].closed_by_key);
    QCOMPARE(title, TApplication::Title());
    QCOMPARE(title, QString("locale_test"));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(buttons, 1);
    QCOMPARE(button_text, QString("OK"));
    QVERIFY(ok_default);
    QVERIFY(ok_escape);
    QVERIFY(modal);
    // Shown literally: the "&" is no mnemonic, the carriage return a new line.
    QCOMPARE(label_text, QString("File a&b.txt is not found\nsecond line"));
    QVERIFY(plain);
    QVERIFY(left);
    QVERIFY((centre - screen_centre).manhattanLength() <= 2);
    QCOMPARE(QApplication::activeWindow(), form.get());
    QCOMPARE(form.Ended(), 0);
  }

  void longNoticeWrapsAtHalfTheScreenWidth() {
    QString words;
    for (int i = 0; i < 80; ++i) words += "word" + QString::number(i) + " ";
    int width = 0, text_width = 0, half_screen = 0, line_height = 0, label_height = 0;
    bool wraps = false;
    TBoxCloser inspector(Qt::Key_Return, [&](QMessageBox* box) {
      width = box->width();
      half_screen = box->screen()->availableGeometry().width() / 2;
      if (QLabel* label = TextLabel(box)) {
        wraps = label->wordWrap();
        text_width = label->width();
        line_height = label->fontMetrics().height();
        label_height = label->height();
      }
    });
    form->ShowInfo(words.trimmed().toStdString());
    QCOMPARE(inspector.Shown().size(), size_t(1));
    QVERIFY(wraps);
    QVERIFY(width <= half_screen);
    QVERIFY(text_width > 0 && text_width < width);
    QVERIFY(label_height >= 3 * line_height);
  }
};

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  LocaleTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "locale_test.moc"
