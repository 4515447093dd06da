#pragma once
#include <chrono>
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
/// letting go of what was read). It starts with a job and ends when it has had none for
/// `idle` (a later job starts it again); its destructor runs the jobs still waiting and joins
/// it. Where there are no threads (the web page) a job runs in place.
///
/// What a job allocates comes from the malloc arena this thread is given; what it read is best
/// given back here too (Post a job that owns it): freed by another thread it costs that thread
/// the time of every free. Ending when idle hands the arena back for the next thread to use
/// (glibc gives an arena held by a live thread to no other): kept for good, the reader held its
/// arena through every scene change and the texture decoders made more of their own (the menu
/// after a 22-switch tour: 62.5 MB, ending idle 60.8 MB).
class WorkerThread {
 public:
  /// An idle time for a thread that stays until its owner goes (it keeps its arena throughout).
  static constexpr std::chrono::milliseconds kUntilDestroyed = std::chrono::milliseconds::max();
  explicit WorkerThread(std::chrono::milliseconds idle = std::chrono::seconds(1)) : idleTime_(idle) {}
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
  const std::chrono::milliseconds idleTime_;
  bool stopping_ = false;
  bool running_ = false;  // the thread is in its loop (not yet ended idle)
  std::thread thread_;
};

}  // namespace eng
