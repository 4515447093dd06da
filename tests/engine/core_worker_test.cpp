// The thread beside the game: jobs in order, results and failures through the future, and
// nothing left undone when it goes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/WorkerThread.h"

namespace eng {
namespace {

TEST(WorkerThreadTest, RunsJobsInOrderOnItsOwnThreadAndFinishesThemBeforeItGoes) {
  std::vector<int> order;
  std::atomic<int> done{0};
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  std::thread::id ran;
  {
    WorkerThread worker;
    worker.Post([&, open] {
      open.wait();  // everything after waits behind this one
      ran = std::this_thread::get_id();
    });
    for (int i = 0; i < 50; ++i)
      worker.Post([&, i] {
        order.push_back(i);
        ++done;
      });
    EXPECT_EQ(done.load(), 0);
    gate.set_value();
  }  // the destructor runs the 50 still waiting
  EXPECT_EQ(done.load(), 50);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[size_t(i)], i);
  EXPECT_NE(ran, std::this_thread::get_id());
}

TEST(WorkerThreadTest, ResultsAndFailuresComeThroughTheFutureAndTheThreadGoesOn) {
  WorkerThread worker;
  auto fails = worker.Run([]() -> int { throw std::runtime_error("unreadable"); });
  auto sum = worker.Run([] { return 2 + 3; });
  EXPECT_THROW(fails.get(), std::runtime_error);
  EXPECT_EQ(sum.get(), 5);
  // What is handed over to be let go of goes on that thread.
  struct Marker {
    std::atomic<bool>* gone;
    std::thread::id* where;
    Marker(std::atomic<bool>* g, std::thread::id* w) : gone(g), where(w) {}
    Marker(Marker&& o) noexcept : gone(o.gone), where(o.where) { o.gone = nullptr; }
    ~Marker() {
      if (gone) {
        *where = std::this_thread::get_id();
        *gone = true;
      }
    }
  };
  std::atomic<bool> gone{false};
  std::thread::id where;
  worker.Dispose(Marker(&gone, &where));
  worker.Run([] { return 0; }).get();  // after the disposal
  EXPECT_TRUE(gone.load());
  EXPECT_NE(where, std::this_thread::get_id());
}

TEST(WorkerThreadTest, AThreadThatEndedIdleStartsAgainForTheNextJob) {
  WorkerThread worker(std::chrono::milliseconds(5));
  EXPECT_EQ(worker.Run([] { return 1; }).get(), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // long past idle: it has ended
  std::vector<int> got;
  for (int i = 0; i < 3; ++i) worker.Post([&got, i] { got.push_back(i); });
  EXPECT_EQ(worker.Run([&got] { return got.size(); }).get(), 3u);
}

}  // namespace
}  // namespace eng
