#pragma once
// Long work off the interface thread: each piece runs on a thread of its
// own, at a lower priority than the interface (so are the bootstrap's
// threads it starts, which inherit it), and hands its result to the
// interface thread when done. Cancel drops the results of the work under
// way (the core's study cannot be stopped part way; its thread ends on its
// own and its result is discarded).

#include <sys/resource.h>
#include <unistd.h>

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::studio {

class TBackground {
 public:
  // `context` receives the results, on its thread.
  explicit TBackground(QObject* context) : context_(context) {}
  TBackground(const TBackground&) = delete;
  TBackground& operator=(const TBackground&) = delete;
  // Waits for the threads still running, whose results are dropped.
  ~TBackground() {
    for (QThread* thread : threads_) {
      thread->wait();
      delete thread;
    }
  }

  // Runs `work` on a new thread, then `done` with its result on the
  // context's thread, unless Cancel came in between.
  template <typename T>
  void Start(std::function<T()> work, std::function<void(T&)> done) {
    auto result = std::make_shared<std::optional<T>>();
    const unsigned generation = generation_;
    QThread* thread = QThread::create([work = std::move(work), result] {
      Yield();
      result->emplace(work());
    });
    threads_.push_back(thread);
    ++pending_;
    QObject::connect(thread, &QThread::finished, context_, [this, thread, result, done, generation] {
      std::erase(threads_, thread);
      thread->deleteLater();
      if (generation != generation_) return;
      --pending_;
      if (*result) done(**result);
    });
    thread->start();
  }

  // Drops the results of every piece under way.
  void Cancel() {
    ++generation_;
    pending_ = 0;
  }
  // Whether a piece whose result will be used is under way.
  bool Busy() const { return pending_ > 0; }

 private:
  // Lowers the calling thread's priority (its nice value) below the
  // interface thread's; a thread it starts inherits it.
  static void Yield() {
    const int tid = static_cast<int>(gettid());
    setpriority(PRIO_PROCESS, static_cast<id_t>(tid), getpriority(PRIO_PROCESS, static_cast<id_t>(tid)) + kNice);
  }
  static constexpr int kNice = 10;

  QObject* context_;
  std::vector<QThread*> threads_;
  unsigned generation_ = 0;
  int pending_ = 0;
};

}  // namespace velmora::studio
