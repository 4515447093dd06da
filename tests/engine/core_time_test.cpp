/*
 * Checks that waits, delayed calls and fixed steps fall on the expected frame, and that events
 * call their handlers in order. Timed's sequences and its Ping append a word with the current
 * frame count to one shared log, so a test reads both the order and the frame of each resumption
 * from it. Frames are stepped by hand, which makes expectations such as "after 3" exact. The event
 * tests need no engine and collect plain numbers instead.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

// Global, so it outlives a test; TimeTest clears it in SetUp, or lines from an earlier test would
// break the exact comparisons.
std::vector<std::string> g_log;

class Timed : public Component {
  ENG_COMPONENT(Timed)
 public:
  int steps = 0;
  Sequence GameWait(float s) {
    g_log.push_back("begin");
    co_await Seconds(s);
    g_log.push_back("after " + std::to_string(Time::frameCount()));
  }
  Sequence RealWait(float s) {
    co_await RealSeconds(s);
    g_log.push_back("real " + std::to_string(Time::frameCount()));
  }
  Sequence FrameWait() {
    co_await Frames(3);
    g_log.push_back("frames " + std::to_string(Time::frameCount()));
  }
  // Waits for a condition whose capture the test watches (a double destruction shows as a count
  // that drops twice or a crash under the sanitizer).
  Sequence UntilWait(std::shared_ptr<bool> flag) {
    // The lambda holds its own copy of the pointer beside the parameter's. Both live in the
    // coroutine frame and are released only when that frame is destroyed.
    const Until due{[flag] { return *flag; }};
    co_await due;
    g_log.push_back("until " + std::to_string(Time::frameCount()));
  }
  // Never finishes by itself, so a steps count that stands still proves it was stopped from
  // outside.
  Sequence Loop() {
    for (;;) {
      ++steps;
      co_await NextFrame();
    }
  }
  void Ping() { g_log.push_back("ping " + std::to_string(Time::frameCount())); }
};

class Fixed : public Component {
  ENG_COMPONENT(Fixed)
 public:
  int n = 0;
  float dt = 0;
  void FixedUpdate() override {
    ++n;
    dt = Time::deltaTime();
  }
};

class TimeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
    t = Make("T")->AddComponent<Timed>();
  }
  Timed* t = nullptr;
};

TEST_F(TimeTest, GameTimeWaitRunsAtOnceThenResumesOnTime) {
  t->StartSequence(t->GameWait(0.05f));
  EXPECT_EQ(g_log, (std::vector<std::string>{"begin"}));
  Frames(2);
  EXPECT_EQ(g_log.size(), 1u);
  Frames(1);  // 3 frames of 1/60 s reach 0.05 s
  EXPECT_EQ(g_log.back(), "after 3");
}

TEST_F(TimeTest, TimeScaleZeroPausesGameTimeButNotRealTime) {
  t->StartSequence(t->GameWait(0.1f));
  t->StartSequence(t->RealWait(0.1f));
  Time::SetTimeScale(0);
  Frames(10);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_NEAR(Time::unscaledDeltaTime(), kFrame, 1e-6);
  // Both waits need 6 frames of 1/60 s. The real one ends at frame 6, while the game one gains
  // nothing in these 10 frames and needs 6 more at scale 1, hence frame 16.
  EXPECT_EQ(g_log, (std::vector<std::string>{"begin", "real 6"}));
  Time::SetTimeScale(1);
  Frames(6);
  EXPECT_EQ(g_log.back(), "after 16");
}

TEST_F(TimeTest, FrameWaitsCountFrames) {
  t->StartSequence(t->FrameWait());
  Frames(2);
  EXPECT_TRUE(g_log.empty());
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"frames 3"}));
}

TEST_F(TimeTest, UntilWaitsForItsConditionAndLetsGoOfItsCaptureOnce) {
  // A condition already true goes on at once; one turned true after two frames goes on in the
  // next frame's sequence step. Either way the capture is let go of exactly once.
  for (const bool trueAtStart : {true, false}) {
    g_log.clear();
    auto flag = std::make_shared<bool>(trueAtStart);
    const int64_t start = Time::frameCount();
    t->StartSequence(t->UntilWait(flag));
    // With the flag already true the sequence logs inside StartSequence, before another frame is
    // counted.
    int64_t expected = start;
    if (!trueAtStart) {
      Frames(2);
      EXPECT_TRUE(g_log.empty()) << "resumed before its condition";
      *flag = true;
      expected = start + 3;
    }
    Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"until " + std::to_string(expected)}));
    // One owner left means the test's own pointer: parameter and lambda copies are both gone.
    EXPECT_EQ(flag.use_count(), 1) << "the finished wait still holds its capture";
  }
}

TEST_F(TimeTest, SequencesStopWithTheirObject) {
  t->StartSequence(t->Loop());
  Frames(3);
  int at = t->steps;
  t->gameObject()->SetActive(false);
  Frames(3);
  EXPECT_EQ(t->steps, at);
  t->gameObject()->SetActive(true);  // a stopped sequence does not come back
  Frames(3);
  EXPECT_EQ(t->steps, at);
  // Zero running shows the sequence was dropped, not merely paused.
  EXPECT_EQ(E().sequences().RunningCount(), 0u);
}

TEST_F(TimeTest, SequenceOnDestroyedObjectEndsAndStopById) {
  SequenceId id = t->StartSequence(t->Loop());
  EXPECT_TRUE(E().sequences().IsRunning(id));
  t->StopSequence(id);
  Frames(1);
  EXPECT_FALSE(E().sequences().IsRunning(id));
  t->StartSequence(t->GameWait(1));
  E().Destroy(t->gameObject());
  // 90 frames are 1.5 s, well past the 1 s wait, so a surviving sequence would have logged its
  // "after" line.
  Frames(90);
  EXPECT_EQ(g_log, (std::vector<std::string>{"begin"}));
}

TEST_F(TimeTest, InvokeCallsOwnOperationAfterDelayAndCanBeCancelled) {
  t->Invoke(&Timed::Ping, 0.1f);
  EXPECT_TRUE(t->IsInvoking(&Timed::Ping));
  Frames(5);
  EXPECT_TRUE(g_log.empty());
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"ping 6"}));
  EXPECT_FALSE(t->IsInvoking(&Timed::Ping));
  t->Invoke(&Timed::Ping, 0.1f);
  t->CancelInvoke(&Timed::Ping);
  Frames(10);
  EXPECT_EQ(g_log.size(), 1u);
}

TEST_F(TimeTest, FixedStepsRunAtFiftyHertz) {
  auto* f = Make("F")->AddComponent<Fixed>();
  Frames(61);  // Start runs in frame 1; 60 frames of updates = 1 s
  // One second in steps of 0.02 s gives 50; the tolerance allows for a step falling just on either
  // side of a frame.
  EXPECT_NEAR(f->n, 50, 1);
  EXPECT_FLOAT_EQ(f->dt, 0.02f);
}

// --- events ---

struct Listener {
  std::vector<int>* out;
  int id;
  // Packs listener and value into one number: listener 2 receiving 5 records 205.
  void On(int v) { out->push_back(id * 100 + v); }
};

TEST(EventTest, RaisesInOrderOfAddingAndRemovesByMember) {
  std::vector<int> got;
  Event<int> ev;
  ev.Invoke(1);  // none: nothing happens
  Listener a{&got, 1}, b{&got, 2};
  ev.Add(&a, &Listener::On);
  ev.Add(&b, &Listener::On);
  ev.Invoke(5);
  ev.Remove(&a, &Listener::On);
  ev.Invoke(6);
  EXPECT_EQ(got, (std::vector<int>{105, 205, 206}));
}

TEST(EventTest, HandlerRemovingAnotherDuringRaiseIsSafe) {
  std::vector<int> got;
  Event<> ev;
  // Captured by reference because the id is known only after the second Add; the first handler
  // reads it when raised.
  int second = 0;
  ev.Add([&] {
    got.push_back(1);
    ev.Remove(second);
    ev.Add([&] { got.push_back(9); });  // waits for the next raise
  });
  second = ev.Add([&] { got.push_back(2); });
  ev.Invoke();
  EXPECT_EQ(got, (std::vector<int>{1}));
  got.clear();
  ev.Invoke();
  // The second raise adds yet another 9, which again waits, so only one appears here.
  EXPECT_EQ(got, (std::vector<int>{1, 9}));
}

TEST(EventTest, CopyOfAnEventHasNoHandlers) {
  Event<> ev;
  int n = 0;
  ev.Add([&] { ++n; });
  Event<> copy = ev;
  copy.Invoke();
  EXPECT_EQ(n, 0);
}

}  // namespace
}  // namespace eng::test
