// The recent files under the settings key "recent".

#include "RecentFiles.h"

#include <QFileInfo>

namespace velmora::studio {

QStringList RecentFiles(const QSettings& settings) { return settings.value("recent").toStringList(); }

void RememberFile(QSettings& settings, const QString& file) {
  const QString path = QFileInfo(file).absoluteFilePath();
  QStringList files = RecentFiles(settings);
  files.removeAll(path);
  files.prepend(path);
  while (files.size() > kRecentFiles) files.removeLast();
  settings.setValue("recent", files);
}

}  // namespace velmora::studio
