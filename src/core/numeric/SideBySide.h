#pragma once
// Two pieces of work side by side on a second thread where a data set is large
// enough to pay for one, else in turn.

#include <cstddef>
#include <optional>
#include <system_error>
#include <thread>

namespace velmora {

// The size from which a second thread pays for itself.
inline constexpr std::size_t kSideBySideFrom = 1 << 16;

// Runs `first` and `second` side by side when `count` reaches
// kSideBySideFrom and a thread can be had; in turn otherwise (the results are
// the same either way).
template <typename TFirst, typename TSecond>
void SideBySide(std::size_t count, TFirst first, TSecond second) {
  std::optional<std::thread> worker;
  if (count >= kSideBySideFrom) {
    try {
      worker.emplace(first);
    } catch (const std::system_error&) {
      worker.reset();
    }
  }
  // The worker is joined however `second` ends: a thread left joinable at
  // its destruction would end the program.
  struct TJoin {
    std::optional<std::thread>& worker;
    ~TJoin() {
      if (worker) worker->join();
    }
  } join{worker};
  if (!worker) first();
  second();
}

}  // namespace velmora
