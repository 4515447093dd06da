/*
 * Checks how queued touch, mouse and key events become the per-frame state that the static Input
 * calls report. Tests queue events through the helpers or Push, step one frame, and compare a
 * short text from Snapshot that shows the touches and pointer button 0 together. The rule behind
 * most expected values is that a press and its release are never reported in the same frame: the
 * later event waits in the queue for the next one. The first touch also drives the mouse pointer,
 * and the mouse can stand in for a touch. Since an event may stay queued, the order of pushes and
 * steps matters in every test.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "tests/harness/Harness.h"
#include "tests/harness/InputHelpers.h"

namespace eng::test {
namespace {

const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "B";
    case TouchPhase::Moved:
      return "M";
    case TouchPhase::Stationary:
      return "S";
    case TouchPhase::Ended:
      return "E";
    case TouchPhase::Canceled:
      return "C";
  }
  return "?";
}

/// This frame's touches and pointer button 0, e.g. "0B(10,20) 1S(5,5) | down held".
std::string Snapshot() {
  std::string s;
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch t = Input::GetTouch(i);
    // Positions are cut to whole numbers to keep the text short, so fractions do not show in a
    // comparison.
    s += std::to_string(t.fingerId) + PhaseName(t.phase) + "(" + std::to_string(int(t.position.x)) + "," +
         std::to_string(int(t.position.y)) + ") ";
  }
  s += "|";
  if (Input::GetMouseButtonDown(0)) s += " down";
  if (Input::GetMouseButton(0)) s += " held";
  if (Input::GetMouseButtonUp(0)) s += " up";
  return s;
}

class InputTest : public EngineTest {
 protected:
  /// Steps one frame and returns its snapshot.
  std::string Step() {
    Frames(1);
    return Snapshot();
  }
};

TEST_F(InputTest, TouchGoesThroughBeganMovedStationaryEndedThenLeaves) {
  TouchDown(E(), {100, 200});
  EXPECT_EQ(Step(), "0B(100,200) | down held");
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));
  TouchMove(E(), {110, 190});
  TouchMove(E(), {130, 180});  // two moves in one frame add up
  EXPECT_EQ(Step(), "0M(130,180) | held");
  // The delta is measured from the last frame's position, not the last event: (130, 180) - (100,
  // 200) = (30, -20).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(30, -20));
  EXPECT_EQ(Step(), "0S(130,180) | held");
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));
  // The release carries a new position, so even the Ended touch reports a movement.
  TouchUp(E(), {140, 180});
  EXPECT_EQ(Step(), "0E(140,180) | up");
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, 0));
  // An ended touch is reported for one frame only, while the pointer stays where it was lifted.
  EXPECT_EQ(Step(), "|");
  EXPECT_EQ(Input::mousePosition(), Vec3(140, 180, 0));
}

TEST_F(InputTest, PressAndReleaseInOneFrameAreBothSeenOneFrameApart) {
  TouchDown(E(), {10, 10});
  TouchMove(E(), {12, 10});
  TouchUp(E(), {15, 10});
  TouchDown(E(), {50, 50});  // pressed again before the frame ran
  // The move joins the press, so the touch begins at (12, 10). The release waits for frame 2 and
  // the second press for frame 3, because each phase needs a frame of its own.
  EXPECT_EQ(Step(), "0B(12,10) | down held");
  EXPECT_EQ(Step(), "0E(15,10) | up");
  EXPECT_EQ(Step(), "0B(50,50) | down held");
  EXPECT_EQ(Step(), "0S(50,50) | held");
  EXPECT_EQ(E().input().pendingCount(), 0u);
}

TEST_F(InputTest, AWaitingFingerDoesNotHoldUpAnother) {
  TouchDown(E(), {10, 10}, 0);
  Frames(1);
  TouchDown(E(), {90, 90}, 1);
  TouchUp(E(), {90, 90}, 1);  // waits a frame
  TouchMove(E(), {20, 10}, 0);
  // Finger 0's move was queued behind finger 1's waiting release and still takes effect now.
  EXPECT_EQ(Step(), "0M(20,10) 1B(90,90) | held");
  // Button 0 stays held when finger 1 ends, because finger 0 drives the pointer.
  EXPECT_EQ(Step(), "0S(20,10) 1E(90,90) | held");
  EXPECT_EQ(Step(), "0S(20,10) | held");
}

TEST_F(InputTest, CancelEndsThePressWhereTheFingerWas) {
  TouchDown(E(), {30, 40});
  Frames(1);
  // The cancel passes no position, so the touch ends at its last known place. The pointer button
  // still gets a normal release.
  TouchCancel(E());
  EXPECT_EQ(Step(), "0C(30,40) | up");
  EXPECT_EQ(Step(), "|");
}

TEST_F(InputTest, FirstTouchDrivesThePointerAndALaterFingerNeverTakesItOver) {
  TouchDown(E(), {100, 100}, 3);
  Frames(1);
  TouchDown(E(), {500, 100}, 7);
  TouchMove(E(), {120, 100}, 3);
  EXPECT_EQ(Step(), "3M(120,100) 7B(500,100) | held");
  EXPECT_EQ(Input::mousePosition(), Vec3(120, 100, 0));
  TouchUp(E(), {120, 100}, 3);
  EXPECT_EQ(Step(), "3E(120,100) 7S(500,100) | up");
  // Finger 7 is still down but does not inherit the pointer: no button is held and the position
  // stays at finger 3's last point.
  EXPECT_EQ(Step(), "7S(500,100) |");
  EXPECT_EQ(Input::mousePosition(), Vec3(120, 100, 0));
}

TEST_F(InputTest, ANewFingerRightAfterTheLastLiftedStartsCleanAsFirstTouch) {
  TouchDown(E(), {10, 10}, 0);
  Frames(1);
  TouchUp(E(), {10, 10}, 0);
  // This press waits until the old finger's Ended frame is over. Otherwise button 0 would have to
  // report a release and a new press together.
  TouchDown(E(), {70, 70}, 1);
  EXPECT_EQ(Step(), "0E(10,10) | up");
  EXPECT_EQ(Step(), "1B(70,70) | down held");
}

TEST_F(InputTest, MouseStandsInForTheFirstTouch) {
  MouseMove(E(), {5, 6});
  EXPECT_EQ(Step(), "|");
  EXPECT_EQ(Input::mousePosition(), Vec3(5, 6, 0));  // hovering moves the pointer
  MouseDown(E(), {40, 50});
  EXPECT_EQ(Step(), "0B(40,50) | down held");
  MouseMove(E(), {45, 50});
  EXPECT_EQ(Step(), "0M(45,50) | held");
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(5, 0));
  // Real fingers are ignored while the mouse holds the pointer, for their whole life.
  TouchDown(E(), {300, 300}, 1);
  EXPECT_EQ(Step(), "0S(45,50) | held");
  MouseUp(E(), {45, 50});
  EXPECT_EQ(Step(), "0E(45,50) | up");
  // The finger went down while the mouse held the pointer, so its release is ignored too, although
  // the mouse is up by now.
  TouchUp(E(), {300, 300}, 1);
  EXPECT_EQ(Step(), "|");
}

TEST_F(InputTest, MouseIsIgnoredWhileARealTouchIsHeld) {
  TouchDown(E(), {100, 100});
  Frames(1);
  MouseDown(E(), {7, 7});
  MouseMove(E(), {8, 8});
  EXPECT_EQ(Step(), "0S(100,100) | held");
  EXPECT_EQ(Input::mousePosition(), Vec3(100, 100, 0));
  MouseUp(E(), {8, 8});  // releases the ignored press, not the touch
  EXPECT_EQ(Step(), "0S(100,100) | held");
  TouchUp(E(), {100, 100});
  EXPECT_EQ(Step(), "0E(100,100) | up");
}

TEST_F(InputTest, OtherMouseButtonsAreReportedAsTheyAre) {
  // Press and release are spread over two frames for this button as well.
  E().input().Push({InputEvent::Type::MouseDown, 1, {3, 3}});
  E().input().Push({InputEvent::Type::MouseUp, 1, {3, 3}});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::touchCount(), 0);  // only button 0 stands in for a touch
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, MultiTouchOffReportsOnlyTheFirstFinger) {
  EXPECT_TRUE(Input::multiTouchEnabled());
  Input::SetMultiTouchEnabled(false);
  TouchDown(E(), {10, 10}, 0);
  TouchDown(E(), {20, 20}, 1);
  EXPECT_EQ(Step(), "0B(10,10) | down held");
  TouchUp(E(), {10, 10}, 0);
  // Finger 1 was ignored when it went down, so its moves are dropped as well.
  TouchMove(E(), {25, 20}, 1);
  EXPECT_EQ(Step(), "0E(10,10) | up");
  // The ignored finger does not surface once the first lifts; a finger after it does.
  TouchMove(E(), {30, 20}, 1);
  EXPECT_EQ(Step(), "|");
  TouchUp(E(), {30, 20}, 1);
  TouchDown(E(), {40, 40}, 2);
  EXPECT_EQ(Step(), "2B(40,40) | down held");
}

TEST_F(InputTest, SwitchingMultiTouchOffDropsAllButTheFirstFinger) {
  TouchDown(E(), {10, 10}, 0);
  TouchDown(E(), {20, 20}, 1);
  EXPECT_EQ(Step(), "0B(10,10) 1B(20,20) | down held");
  Input::SetMultiTouchEnabled(false);
  // Finger 1 vanishes at once, without an Ended or Canceled phase, and its later release is
  // ignored.
  EXPECT_EQ(Step(), "0S(10,10) | held");
  TouchUp(E(), {20, 20}, 1);
  TouchMove(E(), {11, 10}, 0);
  EXPECT_EQ(Step(), "0M(11,10) | held");
}

TEST_F(InputTest, BackKeyDownHeldUpAndAQuickPressIsNotLost) {
  KeyDown(E(), KeyCode::Back);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Back));
  EXPECT_TRUE(Input::GetKey(KeyCode::Back));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  KeyDown(E(), KeyCode::Back);  // a repeat changes nothing
  Frames(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Back));
  EXPECT_TRUE(Input::GetKey(KeyCode::Back));
  // Release, press and release arrive in one batch, but a key changes only once per frame. The
  // next three frames therefore show up, down and up, and the quick press is still seen.
  KeyUp(E(), KeyCode::Back);
  KeyDown(E(), KeyCode::Back);
  KeyUp(E(), KeyCode::Back);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Back));
  EXPECT_FALSE(Input::GetKey(KeyCode::Back));
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Back));
  Frames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Back));
  Frames(1);
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Back));
  EXPECT_FALSE(Input::GetKey(KeyCode::Back));
}

TEST_F(InputTest, BadEventsAndReadsGetSafeDefaults) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A position that is not a number drops the whole press, so no touch begins.
  TouchDown(E(), {nan, 5});
  InputEvent badKey{InputEvent::Type::KeyDown};
  badKey.key = static_cast<KeyCode>(99);
  E().input().Push(badKey);
  E().input().Push({InputEvent::Type::MouseDown, 9, {1, 1}});
  TouchUp(E(), {1, 1}, 4);  // a finger that never went down
  EXPECT_EQ(Step(), "|");
  // Bad events are dropped without a log entry; only the read of a missing touch below counts as a
  // problem.
  EXPECT_EQ(Log::ProblemCount(), 0);

  // The result is a recognisable empty touch, with finger -1 and phase Canceled, so callers need
  // no separate error path.
  Touch none = Input::GetTouch(0);
  EXPECT_EQ(none.fingerId, -1);
  EXPECT_EQ(none.phase, TouchPhase::Canceled);
  EXPECT_EQ(Log::ProblemCount(), 1);
  EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(99)));
  EXPECT_FALSE(Input::GetMouseButton(-1));
  EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, WithNoEngineNothingIsPressed) {
  TouchDown(E(), {1, 1});
  Frames(1);
  // The static calls outlive the engine, so they must answer with defaults even though a touch was
  // held a moment ago.
  engine.reset();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vec3(0, 0, 0));
  Input::SetMultiTouchEnabled(false);  // ignored, no crash
}

TEST_F(InputTest, AFreshEngineStartsFromTheFirstRunState) {
  Input::SetMultiTouchEnabled(false);
  TouchDown(E(), {1, 1});
  KeyDown(E(), KeyCode::Back);
  Frames(1);
  TouchDown(E(), {2, 2}, 1);  // still queued when the engine goes
  // Held touches, held keys, queued events and the multi-touch setting must all go with the old
  // engine.
  engine.reset();
  engine = std::make_unique<Engine>(config);
  EXPECT_TRUE(Input::multiTouchEnabled());
  EXPECT_EQ(Step(), "|");
  EXPECT_FALSE(Input::GetKey(KeyCode::Back));
}

TEST_F(InputTest, WorldHelpersGoThroughTheMainCamera) {
  // Without a camera the point cannot be converted: nothing is queued and one problem is logged.
  TouchDownWorld(E(), {1, 1});
  EXPECT_EQ(E().input().pendingCount(), 0u);
  EXPECT_EQ(Log::ProblemCount(), 1);
  // Cleared so that the final check counts only problems from the part with a camera.
  Log::Clear();

  E().SetScreenSize(800, 600);
  // The size is half the view height, so 6 units fill 600 pixels, or 100 pixels per unit. The
  // camera's x = 2 lies at the screen centre.
  Make("Cam", {2, 0, -10})->AddComponent<Camera>()->orthographicSize = 3;  // 8 x 6 world units
  TouchDownWorld(E(), {2, 0});
  EXPECT_EQ(Step(), "0B(400,300) | down held");
  // 4 units left of and 3 below the camera is 400 and 300 pixels from the centre, which is the
  // corner (0, 0).
  TouchMoveWorld(E(), {-2, -3});
  EXPECT_EQ(Step(), "0M(0,0) | held");
  TouchUpWorld(Vec3{6, 3, 0});
  EXPECT_EQ(Step(), "0E(800,600) | up");
  EXPECT_EQ(Log::ProblemCount(), 0);
}

}  // namespace
}  // namespace eng::test
