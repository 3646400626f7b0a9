#include "Application.h"

#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

#include "AppTitle.h"
#include "RunPolicy.h"
#include "WindowFonts.h"

namespace velmora {

namespace {

void EndProcessNow() {
  std::fflush(nullptr);
  std::_Exit(0);
}

std::function<void()>& EndProcess() {
  static std::function<void()> end_process = EndProcessNow;
  return end_process;
}

}  // namespace

TNoAutomaticScaling::TNoAutomaticScaling() {
  ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  // A global or per-screen factor would scale the window all the same.
  ::unsetenv("QT_SCALE_FACTOR");
  ::unsetenv("QT_SCREEN_SCALE_FACTORS");
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) { InstallWindowFontSubstitutes(); }

QString TApplication::Title() {
  const std::string path = QFileInfo(applicationFilePath()).fileName().toStdString();
  return QString::fromStdString(ApplicationTitle(path));
}

void TApplication::SetEndProcess(std::function<void()> end_process) { EndProcess() = std::move(end_process); }

void TApplication::Dispatch(TWindowOps& window, const std::function<void()>& handler) {
  if (RunHandler(window, handler) == TRunOutcome::Ended) EndProcess()();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  // Every handler of the window goes through Dispatch; this only keeps an
  // exception of Qt's own code from escaping into the event loop.
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
  }
  return true;
}

}  // namespace velmora
