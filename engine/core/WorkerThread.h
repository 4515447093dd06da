#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace eng {

/// One thread beside the game that runs jobs in the order they were posted (reading files,
/// letting go of what was read). It starts with its first job; its destructor runs the jobs
/// still waiting and joins it. Where there are no threads (the web page) a job runs in place.
///
/// What a job allocates comes from this thread's own malloc arena; what it read is best given
/// back here too (Post a job that owns it): freed by another thread it costs that thread the
/// time of every free, and the arena's space is not reused by the next read until then.
class WorkerThread {
 public:
  WorkerThread() = default;
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  /// Runs `job` beside the caller, after the jobs posted before it.
  void Post(std::function<void()> job);
  /// Runs `fn` beside the caller; its result (or exception) comes through the future.
  template <class F>
  auto Run(F fn) -> std::future<std::invoke_result_t<F>> {
    auto task = std::make_shared<std::packaged_task<std::invoke_result_t<F>()>>(std::move(fn));
    auto result = task->get_future();
    Post([task] { (*task)(); });
    return result;
  }
  /// Hands `value` to the thread to be destroyed there.
  template <class T>
  void Dispose(T value) {
    Post([held = std::make_shared<T>(std::move(value))]() mutable { held.reset(); });
  }

 private:
  void Loop();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace eng
