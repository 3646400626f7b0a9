// Every character in view (offscreen platform): the fonts the window
// resolves, the result texts, the count label, the file-name field and the
// buttons fit their controls at 96 dpi and under the window's density rule,
// and the boxes break a word longer than their line.

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QStyleOption>
#include <QTest>
#include <cmath>
#include <string>

#include "Application.h"
#include "Box.h"
#include "BoxCloser.h"
#include "TempFolder.h"
#include "TestWindow.h"
#include "Unit1.h"
#include "WindowFonts.h"

using velmora::TApplication;
using velmora::TResultField;
using velmora::support::TBoxCloser;

namespace {
// The data files this program writes, removed when it ends.
const velmora::support::TTempFolder& TextFolder() {
  static const velmora::support::TTempFolder folder("text");
  return folder;
}

// The line in which a line edit draws its text, laid out as QLineEdit does:
// the style's contents rectangle less the text margins and the 2-pixel
// margin on either side.
QRect TextLine(const QLineEdit* edit) {
  QStyleOptionFrame panel;
  panel.initFrom(edit);
  panel.rect = edit->rect();
  panel.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, edit) : 0;
  panel.midLineWidth = 0;
  panel.state |= QStyle::State_Sunken;
  const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &panel, edit);
  return contents.marginsRemoved(edit->textMargins()).adjusted(2, 0, -2, 0);
}

// Empty when `edit` shows its whole text without scrolling: the text and the
// one-pixel cursor within the line, the font's height within its height.
QString Clipping(const QLineEdit* edit) {
  const QFontMetricsF metrics(edit->font());
  const QRect line = TextLine(edit);
  const int needed = int(std::ceil(metrics.horizontalAdvance(edit->text()))) + 1;
  if (needed <= line.width() && metrics.height() <= line.height()) return {};
  return QString("\"%1\" needs %2 x %3 pixels in %4, the field has %5 x %6")
      .arg(edit->text())
      .arg(needed)
      .arg(metrics.height())
      .arg(QFontInfo(edit->font()).family())
      .arg(line.width())
      .arg(line.height());
}

QString Clipping(const QPushButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.rect = button->rect();
  option.text = button->text();
  const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  const QFontMetricsF metrics(button->font());
  if (metrics.horizontalAdvance(button->text()) <= contents.width() && metrics.height() <= contents.height()) return {};
  return QString("\"%1\" does not fit %2 x %3").arg(button->text()).arg(contents.width()).arg(contents.height());
}

QString Clipping(const QLabel* label) {
  const QFontMetricsF metrics(label->font());
  const QRect contents = label->contentsRect();
  const double width = metrics.horizontalAdvance(label->text());
  if (width <= contents.width() && metrics.height() <= contents.height() &&
      label->geometry().right() < label->parentWidget()->width())
    return {};
  return QString("\"%1\" needs %2 x %3, the label is %4 x %5")
      .arg(label->text())
      .arg(width)
      .arg(metrics.height())
      .arg(contents.width())
      .arg(contents.height());
}

QString Example() { return QString(VELMORA_FIXTURES) + "/../../examples/ExprCalc.txt"; }

}  // namespace

class TextInViewTest : public QObject {
  Q_OBJECT

 private:
  velmora::support::TTestWindow form;

  QLineEdit* Field(TResultField field) {
    QLineEdit* edits[] = {form->Edit8, form->Edit10, form->Edit11, form->Edit12};
    return edits[static_cast<int>(field)];
  }

  void CheckEveryControl() {
    for (QLineEdit* edit : {form->Edit1, form->Edit8, form->Edit10, form->Edit11, form->Edit12})
      QVERIFY2(Clipping(edit).isEmpty(), qPrintable(edit->objectName() + Clipping(edit)));
    for (QPushButton* button : {form->Button1, form->Button2})
      QVERIFY2(Clipping(button).isEmpty(), qPrintable(Clipping(button)));
    QVERIFY2(Clipping(form->Label1).isEmpty(), qPrintable(Clipping(form->Label1)));
  }

  void StartOn(const QString& file) {
    form->Edit1->setText(file);
    TBoxCloser closer;
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QCOMPARE(closer.Shown().size(), size_t(1));  // the range notice only
  }

 private slots:
  void init() { QVERIFY(form.Open(velmora::support::TTestWindow::TWait::kExposed)); }
  void cleanup() { form.Close(); }

  void theDesignedFontIsMappedToAMetricCompatibleOne() {
    // Qt keeps the names in lower case.
    QCOMPARE(QFont::substitutes("MS Sans Serif"), QStringList({"liberation sans", "arimo", "sans serif"}));
    QString expected;
    const QStringList installed = QFontDatabase::families();
    for (const QString family : {"Liberation Sans", "Arimo"}) {
      if (installed.contains(family)) {
        expected = family;
        break;
      }
    }
    if (expected.isEmpty()) QSKIP("neither Liberation Sans nor Arimo is installed (scripts/setup.sh installs it)");
    for (QWidget* widget :
         std::initializer_list<QWidget*>{form.get(), form->Label1, form->Button1, form->Edit1, form->Edit11}) {
      QCOMPARE(widget->font().family(), QString("MS Sans Serif"));
      QCOMPARE(QFontInfo(widget->font()).family(), expected);
    }
    QVERIFY(QFontInfo(form->Edit11->font()).bold());
  }

  void everyControlFitsItsTextAtStartUp() {
    QCOMPARE(form->size(), QSize(592, 339));
    QCOMPARE(form->Edit11->geometry(), QRect(392, 152, 153, 24));
    QCOMPARE(form->Label1->text(), QString("***"));
    QCOMPARE(form->Label1->pos(), QPoint(392, 224));
    QCOMPARE(form->Label1->width(), QFontMetrics(form->Label1->font()).boundingRect("***").width());
    CheckEveryControl();
  }

  // The widest texts a result field shows in practice, in both separators.
  void widestResultTextsFit_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    const std::pair<TResultField, QString> widest[] = {{TResultField::Edit8, "R2              = 0.9999"},
                                                       {TResultField::Edit10, "CCC            = -0.9999"},
                                                       {TResultField::Edit11, "<Rm^2>     = -12.3456"},
                                                       {TResultField::Edit12, "IIC              = -0.9999"}};
    for (const auto& [field, text] : widest) {
      QTest::addRow("%s", qPrintable(text)) << int(field) << text;
      QTest::addRow("%s", qPrintable(QString(text).replace('.', ','))) << int(field) << QString(text).replace('.', ',');
    }
  }
  void widestResultTextsFit() {
    QFETCH(int, field);
    QFETCH(QString, text);
    form->SetResultText(TResultField(field), text.toStdString());
    QLineEdit* edit = Field(TResultField(field));
    QCOMPARE(edit->text(), text);
    QVERIFY2(Clipping(edit).isEmpty(), qPrintable(Clipping(edit)));
  }

  void aRealRunsTextsFit_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("the example") << Example();
    QTest::newRow("negative CCC, rm2 and IIC")
        << QString::fromStdString(TextFolder().Write("descending.txt", "3\n1 3\n2 2\n3 1\n"));
  }
  void aRealRunsTextsFit() {
    QFETCH(QString, file);
    StartOn(file);
    for (QLineEdit* edit : {form->Edit8, form->Edit10, form->Edit11, form->Edit12}) {
      QVERIFY(edit->text() != "***");
      QVERIFY2(Clipping(edit).isEmpty(), qPrintable(Clipping(edit)));
    }
    QVERIFY2(Clipping(form->Label1).isEmpty(), qPrintable(Clipping(form->Label1)));
  }

  void theLabelFitsEveryCount_data() {
    QTest::addColumn<QString>("text");
    for (const char* text : {"***", "n=0", "n=40", "n=1000", "n=2147483647", "n=-2147483648"})
      QTest::newRow(text) << QString(text);
  }
  void theLabelFitsEveryCount() {
    QFETCH(QString, text);
    form->SetCountText(text.toStdString());
    QCOMPARE(form->Label1->text(), text);
    QCOMPARE(form->Label1->pos(), QPoint(392, 224));
    QVERIFY2(Clipping(form->Label1).isEmpty(), qPrintable(Clipping(form->Label1)));
  }

  // Under the density rule (applied to a fresh window, since the offscreen
  // screen is always 96 dpi) every control is scaled from the line height of
  // the scaled window font, and still fits its widest text.
  void otherDensitiesScaleFromTheFontsHeight_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("pixels");  // 11 * dpi / 96, rounded
    QTest::newRow("120 dpi") << 120 << 14;
    QTest::newRow("144 dpi") << 144 << 17;
    QTest::newRow("192 dpi") << 192 << 22;
  }
  void otherDensitiesScaleFromTheFontsHeight() {
    QFETCH(int, dpi);
    QFETCH(int, pixels);
    form->ApplyScreenDensity(dpi);
    QCOMPARE(form->font().pixelSize(), pixels);
    const int height = QFontMetrics(velmora::WindowFont(pixels)).height();
    auto scaled = [height](int value) { return int(std::lround(value * double(height) / 13)); };
    QCOMPARE(form->size(), QSize(scaled(592), scaled(339)));
    QCOMPARE(form->Edit11->geometry(), QRect(scaled(392), scaled(152), scaled(153), scaled(24)));
    QCOMPARE(form->Button2->geometry(), QRect(scaled(392), scaled(288), scaled(57), scaled(17)));
    QCOMPARE(form->Edit11->font().pixelSize(), scaled(13));
    QCOMPARE(form->Button1->font().pixelSize(), scaled(11));
    QVERIFY(form->Button1->font().bold());
    // The label and the file-name field keep the window font.
    QCOMPARE(form->Label1->font().pixelSize(), pixels);
    QCOMPARE(form->Edit1->font().pixelSize(), pixels);
    QCOMPARE(form->Label1->pos(), QPoint(scaled(392), scaled(224)));
    CheckEveryControl();
    form->SetResultText(TResultField::Edit11, "<Rm^2>     = -12.3456");
    form->SetResultText(TResultField::Edit10, "CCC            = -0.9999");
    form->SetCountText("n=-2147483648");
    CheckEveryControl();
  }

  void theDesignedDensityKeepsTheLayout() {
    form->ApplyScreenDensity(96);
    QCOMPARE(form->size(), QSize(592, 339));
    QCOMPARE(form->font().pixelSize(), 11);
    QCOMPARE(form->Edit11->geometry(), QRect(392, 152, 153, 24));
    QCOMPARE(form->Edit11->font().pixelSize(), 13);
  }

  // A long name without blanks in the not-openable notice: the box is at most
  // half the screen wide and shows every character of the text.
  void aLongNameIsBrokenNotCut_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("250 characters") << QString(250, 'N');
    QTest::newRow("260-character path") << "/tmp/" + QString(95, 'd') + "/" + QString(159, 'f');
  }
  void aLongNameIsBrokenNotCut() {
    QFETCH(QString, name);
    QCOMPARE(name.size() >= 250, true);
    int width = 0, half_screen = 0;
    QString shown, overflow;
    TBoxCloser closer(Qt::Key_Return, [&](QMessageBox* box) {
      width = box->width();
      half_screen = box->screen()->availableGeometry().width() / 2;
      auto* label = box->findChild<QLabel*>("qt_msgbox_label");
      if (label == nullptr) return;
      shown = label->text();
      // Where the label's word wrapping puts the text; a word that cannot be
      // wrapped would stick out of the label.
      const QRect contents = label->contentsRect();
      const QRect needed =
          QFontMetrics(label->font()).boundingRect(contents, Qt::TextWordWrap | int(label->alignment()), shown);
      if (needed.width() > contents.width() || needed.height() > contents.height() ||
          !box->rect().contains(label->geometry()))
        overflow = QString("text %1 x %2 in a label of %3 x %4")
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(contents.width())
                       .arg(contents.height());
    });
    form->Edit1->setText(name);
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QCOMPARE(closer.Shown().size(), size_t(1));
    QCOMPARE(form.Ended(), 1);
    QVERIFY2(width > 0 && width <= half_screen, qPrintable(QString("%1 > %2").arg(width).arg(half_screen)));
    QVERIFY2(overflow.isEmpty(), qPrintable(overflow));
    // Only line breaks were added.
    const QString notice =
        "File " + name + " is not found\nThe calculation is impossible. Check up your file. Program will be halted";
    QVERIFY(shown != notice);
    QCOMPARE(QString(shown).remove('\n'), QString(notice).remove('\n'));
  }

  void theErrorBoxBreaksALongWordToo() {
    const QString word(300, 'e');
    int width = 0, half_screen = 0;
    QString shown;
    TBoxCloser closer(Qt::Key_Return, [&](QMessageBox* box) {
      width = box->width();
      half_screen = box->screen()->availableGeometry().width() / 2;
      shown = box->text();
    });
    form->ShowError(word.toStdString());
    QCOMPARE(closer.Shown().size(), size_t(1));
    QCOMPARE(closer.Shown()[0].icon, QMessageBox::Critical);
    QVERIFY2(width > 0 && width <= half_screen, qPrintable(QString("%1 > %2").arg(width).arg(half_screen)));
    QVERIFY(shown.count('\n') >= 1);
    QCOMPARE(QString(shown).remove('\n'), word);
  }

  void shortWordsAreLeftToWordWrapping_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("one line") << "File ExprCalc.txt is not found";
    QTest::newRow("two lines") << "File a&b.txt is not found\nsecond line";
    QString words;
    for (int i = 0; i < 80; ++i) words += "word" + QString::number(i) + " ";
    QTest::newRow("many words") << words.trimmed();
  }
  void shortWordsAreLeftToWordWrapping() {
    QFETCH(QString, text);
    QCOMPARE(velmora::BreakOverlongWords(text, velmora::WindowFont(11), 200), text);
  }

  void anOverlongWordIsBrokenIntoPiecesThatFit() {
    const QFont font = velmora::WindowFont(11);
    const QString word = QString("0123456789").repeated(30);
    const QString text = "File " + word + " is not found\nnext line";
    const QString broken = velmora::BreakOverlongWords(text, font, 200);
    QVERIFY(broken.count('\n') >= 4);
    QVERIFY(broken.endsWith("\nnext line"));
    QCOMPARE(QString(broken).remove('\n'), QString(text).remove('\n'));
    // Wrapped at words to 200 pixels, as the box's label does, it stays within them.
    const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, 200, 100000), Qt::TextWordWrap, broken);
    QVERIFY2(needed.width() <= 200, qPrintable(QString::number(needed.width())));
    const QRect unbroken = QFontMetrics(font).boundingRect(QRect(0, 0, 200, 100000), Qt::TextWordWrap, text);
    QVERIFY(unbroken.width() > 200);  // the fault the breaks remove
  }
};

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  TextInViewTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "text_in_view_test.moc"
