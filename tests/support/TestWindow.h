#pragma once
// The program's window for a window test: a fresh one per test function, shown
// and set as the program's window, with the program's end counted, not done.

#include <QTest>
#include <memory>

#include "Application.h"
#include "Unit1.h"

namespace velmora::support {

class TTestWindow {
 public:
  enum class TWait { kActive, kExposed };

  TTestWindow() = default;
  // Nothing may count into a window that is gone.
  ~TTestWindow() {
    TApplication::SetEndProcess([] {});
  }
  TTestWindow(const TTestWindow&) = delete;
  TTestWindow& operator=(const TTestWindow&) = delete;

  // Makes and shows a fresh window and starts the count of ends at 0; false
  // when the window did not become active (kExposed: exposed) in time.
  [[nodiscard]] bool Open(TWait wait = TWait::kActive) {
    ended_ = 0;
    TApplication::SetEndProcess([this] { ++ended_; });
    form_ = std::make_unique<TForm1>();
    SetWindow(*form_);
    form_->show();
    if (wait == TWait::kExposed) return QTest::qWaitForWindowExposed(form_.get());
    form_->activateWindow();
    return QTest::qWaitForWindowActive(form_.get());
  }
  void Close() { form_.reset(); }

  TForm1* operator->() const { return form_.get(); }
  TForm1& operator*() const { return *form_; }
  TForm1* get() const { return form_.get(); }
  // How many times the program would have ended since Open.
  int Ended() const { return ended_; }

 private:
  std::unique_ptr<TForm1> form_;
  int ended_ = 0;
};

}  // namespace velmora::support
