#pragma once
// The files the studio opened last, most recent first, kept in the user's
// settings.

#include <QSettings>
#include <QString>
#include <QStringList>

namespace velmora::studio {

inline constexpr int kRecentFiles = 8;

// The list in `settings`.
QStringList RecentFiles(const QSettings& settings);

// Puts `file` (made absolute) at the head of the list, once, and keeps the
// most recent kRecentFiles.
void RememberFile(QSettings& settings, const QString& file);

}  // namespace velmora::studio
