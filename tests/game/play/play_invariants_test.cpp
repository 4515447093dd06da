// The rules the restless child checks once the finger is still: each broken one is named.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/UIRect.h"
#include "game/characters/CharacterBarController.h"
#include "game/common/GameManager.h"
#include "game/input/CameraController.h"
#include "game/input/PlayInvariants.h"
#include "game/input/TouchController.h"
#include "game/placement/PlacingObjectData.h"
#include "tests/game/LockHelpers.h"
#include "tests/game/play/PlaySceneTest.h"

namespace game {
namespace {

// Breaks the room's rules one at a time and checks that the text from Check names the break, while
// an untouched room gives an empty text. SceneStarted runs after the room has played, so the rules
// take the settled scene as their start. The broken cases form a table worked through in order:
// break, check, mend.
class PlayInvariantsTest : public PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    Play("3.KitchenLiving", CharacterBarController::kMoveSeconds + 0.1f);
    rules.SceneStarted(E());
  }
  PlayInvariants rules;
};

TEST_F(PlayInvariantsTest, AQuietSceneKeepsEveryRule) { EXPECT_EQ(rules.Check(E()), ""); }

// All cases share one scene. The two objects put on one point are not moved back by the loop, so a
// case added after that one would still meet them.
TEST_F(PlayInvariantsTest, EachBrokenRuleIsNamed) {
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    const char* says;
  } cases[] = {
      {"drag lock", [] { test::SetDragLock(true); }, "drag lock"},
      {"camera lock", [] { test::SetCameraLock(true); }, "camera lock"},
      {"ForUI", [] { GameManager::Instance().ForUI = true; }, "ForUI"},
      {"ForMiniGame", [] { GameManager::Instance().ForMiniGame = true; }, "ForMiniGame"},
      {"touch selector", [] { TouchController::IsStop = true; }, "touch selector's stop"},
      {"outside",
       [this] {
         At("/Items/Cup")->SetPosition({-15.1f, -3.5f, 0});
       },
       "/Items/Cup is outside the room"},
      {"shrunk",
       [this] {
         At("/Items/Mug")->SetLocalScale({0, 0, 0});
       },
       "/Items/Mug has shrunk"},
      {"gone",
       [this] {
         E().Destroy(At("/Items/Apple"));
         Frames(1);
       },
       "/Items/Apple is gone"},
      {"under a button",
       [this] {
         // A gear that grew over the whole screen: nothing can be reached wherever the camera goes.
         At("/Settings/GearCanvas/Gear")->GetComponent<eng::UIRect>()->size = {1e5f, 1e5f};
       },
       " lies under a screen button wherever the camera goes"},
      {"two on a point",
       [this] {
         // Takes the first point of the first placing area found, so the room needs at least one
         // area with a point.
         eng::SceneObject* point =
             E().FindComponents<PlacingObjectData>().front()->arrayOfPoints.front().get();
         At("/Items/Orange")->SetParent(point, true);
         At("/Items/Plate")->SetParent(point, true);
       },
       "objects"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.breakIt();
    std::string broken = rules.Check(E());
    // Searches for a part of the report, so other words around it do not matter.
    EXPECT_NE(broken.find(c.says), std::string::npos) << broken;
    // Mend what the case broke so the next case is seen alone.
    test::SetDragLock(false);
    test::SetCameraLock(false);
    GameManager::Instance().ForUI = GameManager::Instance().ForMiniGame = false;
    TouchController::IsStop = false;
    if (eng::SceneObject* cup = E().FindByPath("/Items/Cup")) cup->SetPosition({0, -3.5f, 0});
    if (eng::SceneObject* mug = E().FindByPath("/Items/Mug")) mug->SetLocalScale({1, 1, 1});
    // The destroyed apple cannot be mended, so the rules take the scene anew; otherwise its loss
    // could be reported again in the next case.
    if (std::string(c.what) == "gone") rules.SceneStarted(E());
    At("/Settings/GearCanvas/Gear")->GetComponent<eng::UIRect>()->size = {150, 150};
  }
}

}  // namespace
}  // namespace game
