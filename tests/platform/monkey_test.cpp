// The restless child itself: the same seed makes the same events, it falls still and checks after
// every scene change and at the end, a problem in the log fails the run at its frame, and a popup
// left open is closed before it falls still.
#include "platform/sdl/Monkey.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

using sdl::Monkey;
using sdl::MonkeyChecks;

class MonkeyTest : public EngineTest {
 protected:
  /// Runs `frames` frames of `monkey`; returns the events made, frame by frame.
  std::vector<std::string> Run(Monkey& monkey, long frames, bool& ok) {
    std::vector<std::string> made;
    ok = true;
    for (long f = 0; f < frames && ok; ++f) {
      std::vector<InputEvent> events;
      monkey.MakeInput(E(), f, events);
      for (const InputEvent& e : events) {
        made.push_back(std::to_string(f) + ":" + std::to_string(int(e.type)) + ":" +
                       std::to_string(e.position.x));
        if (e.type == InputEvent::Type::KeyDown && e.key == KeyCode::Back) ++backs;
        E().input().Push(e);
      }
      Frames(1);
      ok = monkey.AfterStep(E(), f, f + 1 == frames);
    }
    return made;
  }
  int backs = 0;
};

TEST_F(MonkeyTest, TheSameSeedMakesTheSameEventsAndChecksAtTheEnd) {
  int checks = 0;
  auto make = [&] {
    MonkeyChecks c;
    c.check = [&](Engine&) {
      ++checks;
      return std::string();
    };
    return c;
  };
  Monkey a(42, 1200, true, make()), b(42, 1200, true, make()), other(43, 1200, true, make());
  bool ok = false;
  auto first = Run(a, 1200, ok);
  ASSERT_TRUE(ok) << a.failure();
  EXPECT_EQ(Run(b, 1200, ok), first);
  EXPECT_NE(Run(other, 1200, ok), first);
  EXPECT_GT(a.events(), 50);
  EXPECT_GE(a.checksRun(), 2) << "after the scene started and at the end";
}

TEST_F(MonkeyTest, AWarningInTheLogFailsTheRunAtItsFrame) {
  Monkey m(1, 600, true, {});
  bool ok = true;
  long failedAt = -1;
  for (long f = 0; f < 600 && ok; ++f) {
    std::vector<InputEvent> events;
    m.MakeInput(E(), f, events);
    if (f == 321) Log::Warning("something broke");
    Frames(1);
    ok = m.AfterStep(E(), f, false);
    if (!ok) failedAt = f;
  }
  EXPECT_EQ(failedAt, 321);
  EXPECT_EQ(m.failure(), "frame 321: warning in the log: something broke");
}

TEST_F(MonkeyTest, APopupLeftOpenIsClosedBeforeTheCheck) {
  bool popupOpen = true;
  std::string seenAtCheck;
  MonkeyChecks c;
  c.screenTaken = [&](Engine&) { return popupOpen; };
  c.check = [&](Engine&) { return popupOpen ? std::string("ForUI is held") : std::string(); };
  Monkey m(7, 900, true, c);
  bool ok = false;
  // The popup closes on the back key (as the game's popups do).
  std::vector<std::string> made;
  for (long f = 0; f < 900; ++f) {
    std::vector<InputEvent> events;
    m.MakeInput(E(), f, events);
    for (const InputEvent& e : events)
      if (e.type == InputEvent::Type::KeyDown && e.key == KeyCode::Back) popupOpen = false;
    Frames(1);
    ok = m.AfterStep(E(), f, f + 1 == 900);
    if (!ok) break;
  }
  EXPECT_TRUE(ok) << m.failure();
  EXPECT_FALSE(popupOpen);
  EXPECT_GE(m.checksRun(), 1);
}

TEST_F(MonkeyTest, WithAPopupOpenTheBackKeyComesOftenAndAnEveryFrameRuleFailsAtItsFrame) {
  // With the screen taken all run long, about a quarter of the gestures are the back key.
  MonkeyChecks taken;
  taken.screenTaken = [](Engine&) { return true; };
  Monkey busy(5, 1200, true, taken);
  bool ok = false;
  backs = 0;
  Run(busy, 1200, ok);
  const int withPopup = backs;
  backs = 0;
  Monkey calm(5, 1200, true, {});
  Run(calm, 1200, ok);
  EXPECT_GT(withPopup, 2 * backs + 5)
      << "back presses with a popup open " << withPopup << ", without " << backs;

  // A rule of every frame (a loop that sounds while paused) fails the run at the frame it breaks.
  MonkeyChecks loud;
  long frame = 0;
  loud.everyFrame = [&](Engine&) {
    return frame == 77 ? std::string("the loop /Sink plays while paused") : "";
  };
  Monkey m(3, 600, true, loud);
  ok = true;
  for (frame = 0; frame < 600 && ok; ++frame) {
    std::vector<InputEvent> events;
    m.MakeInput(E(), frame, events);
    Frames(1);
    ok = m.AfterStep(E(), frame, false);
    if (!ok) break;
  }
  EXPECT_FALSE(ok);
  EXPECT_EQ(m.failure(), "frame 77: the loop /Sink plays while paused");
}

TEST_F(MonkeyTest, ItTurnsTheScreenTapsTheFavouritesUsesTwoFingersAndTheMouseAndPressesBackMidDrag) {
  E().SetScreenSize(1280, 720);
  const Vec2 gear{40, 40};
  MonkeyChecks c;
  c.favourites = [&](Engine&, std::vector<Vec2>& out) { out.push_back(gear); };
  Monkey m(11, 7200, true, c);
  std::set<std::pair<int, int>> shapes;
  int gearTaps = 0, backsMidDrag = 0, twoFingersMoving = 0, mousePresses = 0;
  bool down[2] = {false, false}, keyDown = false;
  bool ok = true;
  for (long f = 0; f < 7200 && ok; ++f) {
    std::vector<InputEvent> events;
    m.MakeInput(E(), f, events);
    shapes.insert({E().screenWidth(), E().screenHeight()});
    bool moved[2] = {false, false};
    for (const InputEvent& e : events) {
      using T = InputEvent::Type;
      if (e.type == T::KeyDown || e.type == T::KeyUp) {
        if (e.type == T::KeyDown && (down[0] || down[1])) ++backsMidDrag;
        keyDown = e.type == T::KeyDown;
        continue;
      }
      const bool press = e.type == T::TouchDown || e.type == T::MouseDown;
      if (e.type == T::MouseDown) ++mousePresses;
      if (press && e.position.x == gear.x && e.position.y == gear.y) ++gearTaps;
      if (press) down[e.id] = true;
      if (e.type == T::TouchUp || e.type == T::TouchCancel || e.type == T::MouseUp) down[e.id] = false;
      if (e.type == T::TouchMove || e.type == T::MouseMove) moved[e.id] = true;
      E().input().Push(e);
    }
    if (moved[0] && moved[1]) ++twoFingersMoving;
    Frames(1);
    ok = m.AfterStep(E(), f, f + 1 == 7200);
  }
  ASSERT_TRUE(ok) << m.failure();
  // Only the three shapes at the start height: 4:3, 16:9 and 21:9.
  EXPECT_EQ(shapes, (std::set<std::pair<int, int>>{{960, 720}, {1280, 720}, {1680, 720}}));
  EXPECT_GT(m.resizes(), 2);
  EXPECT_GT(gearTaps, 5);
  EXPECT_GT(backsMidDrag, 3);
  EXPECT_GT(twoFingersMoving, 5);
  EXPECT_GT(mousePresses, 20) << "a desktop's mouse plays too";
  EXPECT_FALSE(keyDown) << "a back key pressed is let go, even when a settle cut its gesture";
  EXPECT_FALSE(down[0] || down[1]);
}

}  // namespace
}  // namespace eng::test
