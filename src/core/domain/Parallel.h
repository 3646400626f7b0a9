#pragma once
// Splits 0..count into contiguous ranges, one per thread (0: every core), as
// the bootstrap does; each range's work writes only its own outputs, so the
// results do not depend on the number of threads.

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace velmora {

inline unsigned DomainThreads(unsigned asked, std::size_t count, std::size_t grain) {
  const unsigned cores = asked != 0 ? asked : std::max(1u, std::thread::hardware_concurrency());
  const std::size_t useful = std::max<std::size_t>(1, count / std::max<std::size_t>(grain, 1));
  return static_cast<unsigned>(std::min<std::size_t>(cores, useful));
}

template <typename F>
void InRanges(std::size_t count, unsigned threads, F work) {
  if (threads <= 1 || count < 2) {
    work(std::size_t{0}, count);
    return;
  }
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work, count * t / threads, count * (t + 1) / threads);
  work(std::size_t{0}, count / threads);
  for (std::thread& thread : pool) thread.join();
}

}  // namespace velmora
