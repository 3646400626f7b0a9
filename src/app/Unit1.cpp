#include "Unit1.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include "Application.h"
#include "Box.h"
#include "DecimalSeparator.h"
#include "RunPolicy.h"
#include "ScreenDensity.h"
#include "Start.h"
#include "WindowFonts.h"
#include "text/NumberText.h"
#include "text/RegionalSeparator.h"

namespace velmora {

namespace {

QString Local8Bit(const std::string& text) { return QString::fromLocal8Bit(text.data(), qsizetype(text.size())); }

QColor BackgroundColor() { return QPalette().color(QPalette::Light); }

std::uint32_t Rgb(const QColor& color) { return color.rgb() & 0xFFFFFFu; }

}  // namespace

void TButton::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

TForm1::TForm1() : surface_(Rgb(BackgroundColor())) {
  SetDecimalSeparator(RegionalDecimalSeparator());
  setWindowTitle("Velmora");
  setFont(WindowFont(11));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, BackgroundColor());
  setPalette(palette);
  setAutoFillBackground(true);
  CreateControls();
  move(494, 140);
  resize(kClientWidth, kClientHeight);
  ApplyScreenDensity(logicalDpiY());
}

void TForm1::CreateControls() {
  Label1 = new QLabel("***", this);
  Label1->setGeometry(392, 224, 12, 13);
  Label1->adjustSize();  // the label sizes itself to its text

  Button1 = new TButton("Exit", this);
  Button1->setGeometry(496, 288, 57, 17);
  Button2 = new TButton("Start", this);
  Button2->setGeometry(392, 288, 57, 17);
  for (TButton* button : {Button1, Button2}) {
    button->setFont(WindowFont(11, true));
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
  }

  Edit1 = new QLineEdit("ExprCalc.txt", this);
  Edit1->setGeometry(392, 256, 161, 21);

  Edit8 = new QLineEdit("***", this);
  Edit8->setGeometry(392, 88, 153, 24);
  Edit10 = new QLineEdit("***", this);
  Edit10->setGeometry(392, 120, 153, 24);
  Edit11 = new QLineEdit("***", this);
  Edit11->setGeometry(392, 152, 153, 24);
  Edit12 = new QLineEdit("***", this);
  Edit12->setGeometry(392, 184, 153, 24);
  for (QLineEdit* edit : {Edit8, Edit10, Edit11, Edit12}) edit->setFont(WindowFont(13, true));

  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Edit1);
  setTabOrder(Edit1, Edit8);
  setTabOrder(Edit8, Edit10);
  setTabOrder(Edit10, Edit11);
  setTabOrder(Edit11, Edit12);
  Button1->setFocus();

  connect(Button1, &QPushButton::clicked, this, [this] { TApplication::Dispatch(*this, [this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] { TApplication::Dispatch(*this, [this] { Button2Click(); }); });
}

void TForm1::ApplyScreenDensity(int dpi) {
  const TScale font_scale = FontScale(dpi);
  if (font_scale.IsOne()) return;
  // The controls without a font of their own follow the window font.
  QFont font = this->font();
  font.setPixelSize(Scaled(font.pixelSize(), font_scale));
  setFont(font);
  const TScale layout_scale = LayoutScale(dpi, QFontMetrics(font).height());
  if (!layout_scale.IsOne()) ScaleBy(layout_scale);
  Label1->adjustSize();
}

void TForm1::ScaleBy(TScale scale) {
  auto scaled = [scale](int value) { return Scaled(value, scale); };
  for (QWidget* widget : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QRect g = widget->geometry();
    widget->setGeometry(scaled(g.x()), scaled(g.y()), scaled(g.width()), scaled(g.height()));
    if (widget->testAttribute(Qt::WA_SetFont)) {
      QFont font = widget->font();
      font.setPixelSize(scaled(font.pixelSize()));
      widget->setFont(font);
    }
  }
  resize(scaled(width()), scaled(height()));
}

void TForm1::Button1Click() { EndProgram(); }

void TForm1::Button2Click() {
  struct TFlushGuard {
    TForm1* form;
    ~TFlushGuard() { form->FlushDrawing(); }
  } flush{this};
  Start();
}

void TForm1::FormKeyDown(QKeyEvent*) {}

void TForm1::keyPressEvent(QKeyEvent* event) { FormKeyDown(event); }

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) SetDecimalSeparator(RegionalDecimalSeparator());
  QWidget::changeEvent(event);
}

std::string TForm1::FileNameText() {
  const QByteArray bytes = Edit1->text().toLocal8Bit();
  return std::string(bytes.constData(), std::size_t(bytes.size()));
}

void TForm1::SetCountText(const std::string& text) {
  Label1->setText(Local8Bit(text));
  Label1->adjustSize();
}

void TForm1::SetResultText(TResultField field, const std::string& text) {
  FlushDrawing();
  QLineEdit* edits[] = {Edit8, Edit10, Edit11, Edit12};
  QLineEdit* edit = edits[static_cast<int>(field)];
  edit->setText(Local8Bit(text));
  edit->setCursorPosition(0);  // show the label, not the end, when the text is wider than the field
}

void TForm1::SetCaption(const std::string& text) {
  FlushDrawing();  // the cleared square shows before the caption changes
  setWindowTitle(Local8Bit(text));
}

TCanvas& TForm1::Canvas() { return surface_; }

void TForm1::ShowInfo(const std::string& text) {
  FlushDrawing();
  QString shown = Local8Bit(text);
  shown.replace('\r', '\n');
  TBox box(QMessageBox::NoIcon, shown, true, this);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
  // The window, and the control that had the focus, get the focus back now
  // rather than whenever the window manager hands it back.
  activateWindow();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm1::ShowError(const std::string& text) {
  FlushDrawing();
  TBox box(QMessageBox::Critical, Local8Bit(text), false, this);
  box.exec();
}

void TForm1::EndProgram() { throw EProgramEnded(); }

void TForm1::FlushDrawing() {
  const TRect changed = surface_.TakeChanged();
  if (!changed.Empty()) {
    repaint(changed.left, changed.top, changed.right - changed.left + 1, changed.bottom - changed.top + 1);
  }
}

void TForm1::paintEvent(QPaintEvent* event) {
  // The surface under the controls, one window pixel per surface pixel. The
  // drawing is kept, so a plot that was covered or minimised comes back.
  const QRect area = event->rect().intersected(QRect(0, 0, surface_.Width(), surface_.Height()));
  if (area.isEmpty()) return;
  QImage image(area.size(), QImage::Format_RGB32);
  for (int y = 0; y < area.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < area.width(); ++x) line[x] = 0xFF000000u | surface_.Pixel(area.x() + x, area.y() + y);
  }
  QPainter(this).drawImage(area.topLeft(), image);
}

}  // namespace velmora
