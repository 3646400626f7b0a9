// velmora-studio: the whole study in a window. The command line takes the
// companion's column options and a file, which opens (and runs, when its
// columns are named) at once.

#include <QApplication>
#include <QIcon>
#include <csignal>
#include <cstdio>

#include "StudioOptions.h"
#include "StudioWindow.h"

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);
  const velmora::studio::TStudioArguments arguments =
      velmora::studio::ParseStudioArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (arguments.help) {
    std::fputs(velmora::studio::StudioUsage(), stdout);
    return 0;
  }
  if (arguments.error) {
    std::fprintf(stderr, "velmora-studio: %s\n%s", arguments.error->c_str(), velmora::studio::StudioUsage());
    return 2;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName("velmora-studio");
  QApplication::setDesktopFileName("velmora-studio");
  QApplication::setWindowIcon(QIcon(":/velmora-studio.svg"));
  velmora::studio::TStudioWindow window;
  window.show();
  if (!arguments.choice.file.empty()) window.Open(arguments.choice, true);
  return application.exec();
}
