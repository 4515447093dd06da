#include "engine/core/WorkerThread.h"

namespace eng {

WorkerThread::~WorkerThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void WorkerThread::Post(std::function<void()> job) {
#ifdef __EMSCRIPTEN__
  job();
#else
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
    if (!running_) {
      if (thread_.joinable()) thread_.join();  // (one that ended idle: it has returned)
      running_ = true;
      thread_ = std::thread([this] { Loop(); });
    }
  }
  wake_.notify_one();
#endif
}

void WorkerThread::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    const auto due = [this] { return stopping_ || !jobs_.empty(); };
    if (idleTime_ == kUntilDestroyed) {
      wake_.wait(lock, due);
    } else {
      wake_.wait_for(lock, idleTime_, due);
    }
    if (jobs_.empty()) {  // stopping with every job done, or idle
      running_ = false;
      return;
    }
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    job = nullptr;  // (what it held goes here, on this thread)
    lock.lock();
  }
}

}  // namespace eng
