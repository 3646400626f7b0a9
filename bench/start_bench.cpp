// The speed of a Start run: the whole sequence on a 1000-pair file with the
// notice answered at once, LoadData alone (each also in its literal form),
// the statistics, the number text, and velmora-stats on a 1,000,000-pair file
// beside simply reading that file's bytes.
//
// velmora-stats is found beside this program's build folder
// (../src/cli/velmora-stats) or through the VELMORA_STATS environment variable.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "LoadData.h"
#include "QuietWindow.h"
#include "ReferenceReader.h"
#include "ReferenceStart.h"
#include "Start.h"
#include "TempFolder.h"
#include "WindowOps.h"
#include "WindowRecord.h"
#include "numeric/Failure.h"
#include "plot/Surface.h"
#include "text/NumberText.h"

extern char** environ;

namespace {

using namespace velmora;
namespace fs = std::filesystem;

constexpr std::int32_t kWindowPairs = 1000;
constexpr std::int32_t kCompanionPairs = 1000000;
constexpr std::int32_t kCompanionCapacity = 10000000;

void AppendFixed(std::string& text, double value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 3);
  text.append(buffer.data(), result.ptr);
}

// A data file of `pairs` pairs: expr in 2..10, calc near it.
std::string DataFileBytes(std::int32_t pairs) {
  std::mt19937_64 engine(42);
  std::uniform_real_distribution<double> expr(2.0, 10.0);
  std::normal_distribution<double> error(0.0, 0.5);
  std::string text = std::to_string(pairs) + "\n";
  for (std::int32_t i = 0; i < pairs; ++i) {
    const double x = expr(engine);
    AppendFixed(text, x);
    text += ' ';
    AppendFixed(text, x + error(engine));
    text += '\n';
  }
  return text;
}

// The data files, written once into a temporary folder removed at exit.
class TDataFiles {
 public:
  TDataFiles() {
    folder_.Write("pairs1000.txt", DataFileBytes(kWindowPairs));
    folder_.Write("pairs1000000.txt", DataFileBytes(kCompanionPairs));
  }
  std::string WindowFile() const { return folder_.PathOf("pairs1000.txt"); }
  std::string CompanionFile() const { return folder_.PathOf("pairs1000000.txt"); }

 private:
  support::TTempFolder folder_{"bench"};
};

const TDataFiles& Files() {
  static const TDataFiles files;
  return files;
}

// Runs `action` once per iteration with the quiet window reading `file`.
template <typename Action>
void RunStages(benchmark::State& state, const std::string& file, std::int32_t capacity, bench::TPen pen,
               Action action) {
  SetCapacity(capacity);
  bench::TQuietWindow window(file, pen);
  SetWindow(window);
  for (auto _ : state) {
    try {
      action();
    } catch (const EFailure& failure) {
      state.SkipWithError(failure.what());
      break;
    }
  }
  SetCapacity(MaxPoints);
}

void BM_Start1000Pairs(benchmark::State& state) {
  RunStages(state, Files().WindowFile(), MaxPoints, bench::TPen::Pixels, [] { Start(); });
}
BENCHMARK(BM_Start1000Pairs)->Unit(benchmark::kMicrosecond);

// The same without pixels: what the stages cost beside the drawing surface.
void BM_Start1000PairsBlindPen(benchmark::State& state) {
  RunStages(state, Files().WindowFile(), MaxPoints, bench::TPen::Blind, [] { Start(); });
}
BENCHMARK(BM_Start1000PairsBlindPen)->Unit(benchmark::kMicrosecond);

void BM_LoadData1000Pairs(benchmark::State& state) {
  RunStages(state, Files().WindowFile(), MaxPoints, bench::TPen::Blind, [] { LoadData(); });
}
BENCHMARK(BM_LoadData1000Pairs)->Unit(benchmark::kMicrosecond);

// The literal forms of the test support on the same file, for the ratio of
// the fast stages to them.
void BM_Start1000PairsLiteral(benchmark::State& state) {
  RunStages(state, Files().WindowFile(), MaxPoints, bench::TPen::Pixels, [] { reference::Start(); });
}
BENCHMARK(BM_Start1000PairsLiteral)->Unit(benchmark::kMicrosecond);

void BM_LoadData1000PairsLiteral(benchmark::State& state) {
  RunStages(state, Files().WindowFile(), MaxPoints, bench::TPen::Blind, [] { reference::LoadData(); });
}
BENCHMARK(BM_LoadData1000PairsLiteral)->Unit(benchmark::kMicrosecond);

// The statistics alone on the million pairs, read once: fused and literal.
template <typename Stages>
void RunStatistics(benchmark::State& state, Stages stages) {
  RunStages(state, Files().CompanionFile(), kCompanionCapacity, bench::TPen::Blind, [&, loaded = false]() mutable {
    if (!loaded) {
      state.PauseTiming();
      LoadData();
      loaded = true;
      state.ResumeTiming();
    }
    stages();
  });
}

void BM_Statistics1000000Pairs(benchmark::State& state) {
  RunStatistics(state, [] { ShowStatistics(); });
}
BENCHMARK(BM_Statistics1000000Pairs)->Unit(benchmark::kMillisecond);

void BM_Statistics1000000PairsLiteral(benchmark::State& state) {
  RunStatistics(state, [] { reference::ShowStatistics(); });
}
BENCHMARK(BM_Statistics1000000PairsLiteral)->Unit(benchmark::kMillisecond);

void BM_FormatResult(benchmark::State& state) {
  const long double values[] = {0.87654321L, -0.03125L, 1234567.8915L, 0.0L, 1234567890.5L};
  for (auto _ : state) {
    for (const long double value : values) benchmark::DoNotOptimize(FormatResult(value, 4, '.'));
  }
  state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_FormatResult);

// The stages in core on the million pairs, with the companion's blind pen,
// to split its time between reading and the rest.
void BM_Start1000000PairsInCore(benchmark::State& state) {
  RunStages(state, Files().CompanionFile(), kCompanionCapacity, bench::TPen::Blind, [] { Start(); });
}
BENCHMARK(BM_Start1000000PairsInCore)->Unit(benchmark::kMillisecond);

void BM_LoadData1000000Pairs(benchmark::State& state) {
  RunStages(state, Files().CompanionFile(), kCompanionCapacity, bench::TPen::Blind, [] { LoadData(); });
}
BENCHMARK(BM_LoadData1000000Pairs)->Unit(benchmark::kMillisecond);

std::string CompanionPath() {
  if (const char* path = std::getenv("VELMORA_STATS")) return path;
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "src/cli/velmora-stats").string();
}

// One velmora-stats process on the file, its output thrown away.
int RunCompanion(const std::string& program, const std::string& file) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::string argument0 = program;
  std::string argument1 = file;
  char* argv[] = {argument0.data(), argument1.data(), nullptr};
  pid_t child = 0;
  const int error = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return -1;
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_Companion1000000Pairs(benchmark::State& state) {
  const std::string program = CompanionPath();
  const std::string file = Files().CompanionFile();
  if (!fs::exists(program)) {
    state.SkipWithError(("velmora-stats not found at " + program).c_str());
    return;
  }
  for (auto _ : state) {
    if (RunCompanion(program, file) != 0) {
      state.SkipWithError("velmora-stats did not complete");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(file)));
}
BENCHMARK(BM_Companion1000000Pairs)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: open the file, read its bytes in 64 KiB chunks, close it.
void BM_ReadBytes1000000Pairs(benchmark::State& state) {
  const std::string file = Files().CompanionFile();
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    std::int64_t total = 0;
    for (ssize_t count; (count = ::read(fd, buffer.data(), buffer.size())) > 0;) total += count;
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(file)));
}
BENCHMARK(BM_ReadBytes1000000Pairs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
