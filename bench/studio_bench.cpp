// The studio's interface thread during a long run: a 10 ms timer on the
// interface thread records the longest time between its ticks from the
// run's start while the window reads a study table, runs its study with
// bootstrap intervals, shows it and draws its figure; the gap should stay
// under 100 ms (on a machine whose cores are not all taken by others).
// The table is VELMORA_STUDIO_TABLE (such as make_table.py 100000 5 FILE's),
// else the example study; offscreen unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "StudioOptions.h"
#include "StudioWindow.h"

namespace {

using velmora::studio::ParseStudioArguments;
using velmora::studio::TStudioWindow;

std::string TableFile() {
  const char* table = std::getenv("VELMORA_STUDIO_TABLE");
  return table && *table ? table : VELMORA_EXAMPLES "/study.csv";
}

void BM_StudioInterfaceGap(benchmark::State& state) {
  const velmora::studio::TStudioChoice choice =
      ParseStudioArguments({"--expr", "pIC50", "--calc", "pred_*", "--set", "Set", "--ci", TableFile()}).choice;
  for (auto _ : state) {
    TStudioWindow window;
    window.show();
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      const qint64 now = clock.elapsed();
      longest = std::max(longest, now - last);
      last = now;
      if (!window.Busy() && window.CurrentRun() && window.Figure()->Showing()) loop.quit();
      if (!window.Busy() && !window.CurrentRun()) loop.quit();  // the run failed
    });
    // The window drawn first, and the open panel's preview read: the clock
    // runs from the run's start.
    QCoreApplication::processEvents();
    window.Open(choice, true);
    clock.start();
    timer.start();
    loop.exec();
    state.counters["longest_gap_ms"] = static_cast<double>(longest);
    state.counters["run_ms"] = static_cast<double>(clock.elapsed());
    if (!window.CurrentRun()) state.SkipWithError("the run failed");
  }
}
BENCHMARK(BM_StudioInterfaceGap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
