#pragma once
// A fixture for play scripts on the shipped scenes: load one, find its objects by path, carry
// things with a finger and tap UI buttons.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIRect.h"
#include "game/input/ItemMover.h"
#include "game/shell/BuildList.h"
#include "tests/harness/Harness.h"
#include "tests/harness/InputHelpers.h"
#include "tests/scenes/RulesTestSupport.h"

namespace game {

class PlaySceneTest : public eng::test::EngineTest {
 protected:
  /// Loads a shipped scene the way the game does and lets it run for `settle` seconds.
  void Play(const std::string& scene, float settle) {
    InstallGame(E());
    // A play scene that misses one of its duties is told which, before a test trips over it.
    EXPECT_EQ(eng::test::PlaySceneDutyProblems("scenes/" + scene + ".json"), "")
        << scene << " misses a duty of a play scene (docs/adding.md)";
    ASSERT_TRUE(E().scenes().LoadSceneNow(scene)) << "the shipped scene " << scene << " must load";
    Seconds(settle);
  }

  eng::SceneObject* At(const std::string& path) {
    eng::SceneObject* o = E().FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }

  /// Touches `o` at its position plus `grip`, carries it to `to` (plus the same grip) in `moves`
  /// moves and lifts the finger there.
  void Carry(eng::SceneObject* o, eng::Vec3 to, eng::Vec3 grip = {0, 0, 0}, int moves = 6) {
    eng::Vec3 from = o->position() + grip;
    eng::test::TouchDownWorld(from);
    Frames(1);
    ASSERT_EQ(ItemMover::selectedItem.get(), o)
        << "the touch did not pick up " << o->Path() << " but "
        << (ItemMover::selectedItem ? ItemMover::selectedItem->Path() : std::string("nothing"));
    for (int i = 1; i <= moves; ++i) {
      eng::test::TouchMoveWorld(from + (to + grip - from) * (float(i) / float(moves)));
      Frames(1);
    }
    eng::test::TouchUpWorld(to + grip);
    Frames(1);
  }

  /// Taps the middle of the UI element at `path`.
  void Tap(const std::string& path) {
    eng::Bounds r = eng::UIRect::ScreenRectOf(At(path));
    eng::test::TouchDown(r.center());
    Frames(1);
    eng::test::TouchUp(r.center());
    Frames(1);
  }

  /// The last log line, to explain a failed "no problem in the log" check.
  static std::string LastLogLine() {
    return eng::Log::Lines().empty() ? std::string() : eng::Log::Lines().back().text;
  }
};

}  // namespace game
