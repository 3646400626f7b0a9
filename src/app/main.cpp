#include <csignal>

#include "AppIcon.h"
#include "Application.h"
#include "Unit1.h"
#include "WindowOps.h"

int main(int argc, char** argv) {
  // A file size limit makes a save fail with its message, not end the window.
  std::signal(SIGXFSZ, SIG_IGN);
  velmora::TApplication application(argc, argv);
  // The desktop's name and icon for the program; box captions keep the
  // title taken from the executable's name.
  velmora::TApplication::setApplicationName("velmora");
  velmora::TApplication::setDesktopFileName("velmora");
  velmora::TApplication::setWindowIcon(velmora::AppIcon());
  velmora::TForm1 form;
  velmora::SetWindow(form);
  form.show();
  form.activateWindow();
  application.exec();
  return 0;
}
