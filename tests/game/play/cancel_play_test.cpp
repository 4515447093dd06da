// Touches the system takes away (a call comes in, a system gesture): no touch end follows, and
// whatever the touch took must still be given back.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/characters/CharacterBarController.h"
#include "game/common/GameManager.h"
#include "game/common/MainScript.h"
#include "game/input/CameraController.h"
#include "game/placement/Interactable.h"
#include "tests/game/play/PlaySceneTest.h"

namespace game {
namespace {

using eng::SceneObject;
using eng::Vec3;

class CancelPlay : public PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    Play("3.KitchenLiving", CharacterBarController::kMoveSeconds + 0.1f);
  }

 public:
  int ended = 0;
  void CountEnd() { ++ended; }
};

TEST_F(CancelPlay, ATouchCancelledOnTheOpenBarGivesTheCameraBack) {
  Tap("/Main Camera/CharacterBar/BarCanvas/BarButton");
  Seconds(CharacterBarController::kMoveSeconds + 0.1f);
  auto* bar = At("/Main Camera/CharacterBar/Bar")->GetComponent<CharacterBarController>();
  ASSERT_TRUE(bar->isCharacterPanelOpen);
  eng::Bounds b = bar->BarBounds();
  // An empty end of the strip: the touch scrolls the bar and takes the camera lock.
  Vec3 on(b.min.x + 0.3f, b.center().y, 0);
  eng::test::TouchDownWorld(on);
  Frames(1);
  ASSERT_TRUE(CameraController::stop) << "a touch on the bar holds the camera";
  eng::test::TouchMoveWorld(on + Vec3(0.5f, 0, 0));
  Frames(1);
  eng::test::TouchCancel(eng::Vec2(0, 0));
  Frames(2);
  EXPECT_FALSE(CameraController::stop) << "the cancelled touch still holds the camera lock";
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

TEST_F(CancelPlay, ACancelledPickUpSettlesTheAppleAndFreesBothLocks) {
  SceneObject* apple = At("/Items/Apple");
  const int token = MainScript::OnMouseEnded.Add([this] { CountEnd(); });
  Vec3 from = apple->position();
  Vec3 to = from + Vec3(1.5f, 0.2f, 0);
  eng::test::TouchDownWorld(from);
  Frames(1);
  ASSERT_EQ(ItemMover::selectedItem.get(), apple);
  eng::test::TouchMoveWorld(to);
  Frames(1);
  eng::test::TouchCancel(eng::Vec2(0, 0));
  Frames(1);
  EXPECT_EQ(ended, 0) << "a cancel raises no touch end";
  Seconds(0.5f);
  MainScript::OnMouseEnded.Remove(token);
  EXPECT_FALSE(ItemMover::selectedItem) << "the apple is still selected";
  EXPECT_FALSE(ItemMover::stop) << "the drag lock is still held";
  EXPECT_FALSE(CameraController::stop) << "the camera lock is still held";
  for (auto* r : apple->GetComponentsInChildren<eng::SpriteRenderer>(true))
    EXPECT_NE(r->sortingLayerName, "Drag_Layer") << "the apple hangs on the drag layer";
  EXPECT_NE(apple->parent(), nullptr) << "the apple settled nowhere";
  // The next touch picks things up again.
  eng::test::TouchDownWorld(apple->position());
  Frames(1);
  EXPECT_EQ(ItemMover::selectedItem.get(), apple);
  eng::test::TouchUpWorld(apple->position());
  Seconds(0.5f);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

// The back key (or a door) can leave the room while a dropped cup is still gliding onto its point:
// the cup goes with the room, its glide ends without arriving, and the drag lock it held must not
// follow the child into a scene that has no drag controller to give it back (the menu).
TEST_F(CancelPlay, LeavingTheRoomWhileADropGlidesLeavesNoLockBehind) {
  SceneObject* apple = At("/Items/Apple");
  Vec3 table = At("/Kitchen/Table/Area")->position();
  eng::test::TouchDownWorld(apple->position());
  Frames(1);
  ASSERT_EQ(ItemMover::selectedItem.get(), apple);
  eng::test::TouchMoveWorld(table);
  Frames(1);
  eng::test::TouchUpWorld(table);
  Frames(5);  // released and on its way to the point (a 0.25 s glide)
  ASSERT_TRUE(ItemMover::stop) << "the glide holds the drag lock";
  E().scenes().LoadScene("1.MainMenu");
  Frames(5);
  ASSERT_EQ(E().scenes().GetActiveScene().name, "1.MainMenu");
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_FALSE(ItemMover::selectedItem);
  EXPECT_FALSE(CameraController::stop);
}

}  // namespace
}  // namespace game
