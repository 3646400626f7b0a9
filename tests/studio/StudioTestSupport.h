#pragma once
// What the studio's tests share: the example study's choice, a run of the
// companion whose JSON lines and files the studio's must equal, and a wait
// for the window's background work.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <QtTest>
#include <string>
#include <vector>

#include "StudioOptions.h"

namespace velmora::studio::testing {

// velmora-studio --expr pIC50 --calc 'pred_*' --set Set examples/study.csv
inline TStudioChoice ExampleChoice(bool intervals = false) {
  std::vector<std::string> arguments{"--expr", "pIC50", "--calc", "pred_*", "--set", "Set"};
  if (intervals) arguments.insert(arguments.end(), {"--ci", "--resamples", "200"});
  arguments.push_back(VELMORA_EXAMPLES "/study.csv");
  return ParseStudioArguments(arguments).choice;
}

// The companion's standard output for `arguments`.
inline QByteArray Companion(const QStringList& arguments) {
  QProcess process;
  process.start(VELMORA_STATS, arguments);
  if (!process.waitForFinished(120000)) return {};
  return process.readAllStandardOutput();
}

// The companion's JSON lines for the studio's choice.
inline std::vector<QJsonObject> CompanionJson(const TStudioChoice& choice) {
  QStringList arguments{"--json", "--report"};
  for (const std::string& argument : CompanionReadArguments(choice)) arguments << QString::fromStdString(argument);
  arguments << QString::fromStdString(choice.file);
  std::vector<QJsonObject> lines;
  for (const QByteArray& line : Companion(arguments).split('\n')) {
    if (!line.isEmpty()) lines.push_back(QJsonDocument::fromJson(line).object());
  }
  return lines;
}

// Processes events until `done` holds or 60 s pass.
template <typename F>
bool WaitUntil(F done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 60000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

}  // namespace velmora::studio::testing
