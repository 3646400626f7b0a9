#pragma once
// The main window: the file-name field, Start and Exit, the count label, the
// four result fields and the drawing surface of the plot.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "ScreenDensity.h"
#include "WindowOps.h"
#include "plot/Surface.h"

namespace velmora {

// A push button that is never a default button but clicks on Return and
// Enter while it has the focus.
class TButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class TForm1 : public QWidget, public TWindowOps {
 public:
  TForm1();

  QLabel* Label1;
  TButton* Button1;
  TButton* Button2;
  QLineEdit* Edit1;
  QLineEdit* Edit8;
  QLineEdit* Edit10;
  QLineEdit* Edit11;
  QLineEdit* Edit12;

  void Button1Click();
  void Button2Click();
  void FormKeyDown(QKeyEvent* event);

  // Window operations.
  std::string FileNameText() override;
  void SetCountText(const std::string& text) override;
  void SetResultText(TResultField field, const std::string& text) override;
  void SetCaption(const std::string& text) override;
  TCanvas& Canvas() override;
  void ShowInfo(const std::string& text) override;
  void ShowError(const std::string& text) override;
  [[noreturn]] void EndProgram() override;

  const TSurface& Surface() const { return surface_; }

  // The window's density rule for a screen of `dpi` logical pixels per inch,
  // applied once to the window as designed; the constructor applies it with
  // the screen's density.
  void ApplyScreenDensity(int dpi);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Reads the decimal separator again when the regional settings change.
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void CreateControls();
  void ScaleBy(TScale scale);
  // Shows what the stages drew since the last flush.
  void FlushDrawing();

  TSurface surface_;
};

}  // namespace velmora
