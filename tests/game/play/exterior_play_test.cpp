// The shipped exterior played like a child: plant a flower (dig, sow, cover, fill the can at the
// tap, water), walk through the house door into the kitchen and back, roll up the garage shutter
// and go into the garage; and a drag cut short by a scene change leaves nothing behind.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/CharacterBarController.h"
#include "game/garden/CollisionForWater.h"
#include "game/garden/MudDigging.h"
#include "game/garden/WaterCan.h"
#include "game/garden/WaterCanFill.h"
#include "game/input/CameraController.h"
#include "game/input/ItemMover.h"
#include "game/shell/GarageDoor.h"
#include "game/shell/Loading.h"
#include "game/shell/SplashController.h"
#include "tests/game/play/PlaySceneTest.h"
#include "tests/harness/InputHelpers.h"

namespace game {
namespace {

using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;

class ExteriorPlay : public PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    Play("2.Exterior", CharacterBarController::kMoveSeconds + 0.1f);
  }

  /// A swipe across the sky by `dx` pixels: the view moves the other way.
  void Swipe(float dx) {
    Vec2 from{static_cast<float>(E().screenWidth()) * (dx > 0 ? 0.2f : 0.8f),
              static_cast<float>(E().screenHeight()) * 0.85f};
    eng::test::TouchDown(from);
    Frames(1);
    ASSERT_FALSE(ItemMover::selectedItem);
    for (int i = 1; i <= 6; ++i) {
      eng::test::TouchMove({from.x + dx * (i / 6.0f), from.y});
      Frames(1);
    }
    eng::test::TouchUp({from.x + dx, from.y});
    Frames(2);
  }
  void TapWorld(Vec3 p) {
    eng::test::TouchDownWorld(p);
    Frames(1);
    eng::test::TouchUpWorld(p);
    Frames(1);
  }
  /// Picks `o` up and holds it (the finger stays down) at `to`.
  void Hold(SceneObject* o, Vec3 to) {
    Vec3 from = o->position();
    eng::test::TouchDownWorld(from);
    Frames(1);
    ASSERT_EQ(ItemMover::selectedItem.get(), o) << o->Path();
    for (int i = 1; i <= 8; ++i) {
      eng::test::TouchMoveWorld(from + (to - from) * (i / 8.0f));
      Frames(1);
    }
  }
  float CamX() const { return eng::Camera::main()->gameObject()->position().x; }
  std::string Active() { return E().scenes().GetActiveScene().name; }
  /// Runs until the active scene is `name` (at most `seconds`).
  bool ArriveIn(const std::string& name, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && Active() != name; ++i) Frames(1);
    return Active() == name;
  }
};

TEST_F(ExteriorPlay, DigSowCoverFillTheCanWaterAndSeeTheFlowerGrow) {
  SceneObject* shovel = At("/Garden/Shovel");
  SceneObject* bag = At("/Garden/SeedsYellow");
  auto* patch = At("/Patch1")->GetComponent<MudDigging>();
  ASSERT_TRUE(shovel && bag && patch);
  SceneObject* flower = patch->Flower.get();
  const float start = flower->localScale().x;

  Carry(shovel, patch->DigArea->gameObject()->GetChild(0)->position());
  Seconds(3.3f);
  EXPECT_TRUE(patch->isDigged);
  EXPECT_TRUE(patch->Part(3)->activeSelf()) << "the hole shows";
  EXPECT_TRUE(patch->SeedArea->enabled());

  Carry(bag, patch->SeedArea->gameObject()->GetChild(0)->position());
  Seconds(3.8f);
  EXPECT_TRUE(patch->isSeeded);
  ASSERT_TRUE(flower->GetComponent<eng::SpriteRenderer>()->sprite);
  EXPECT_EQ(flower->GetComponent<eng::SpriteRenderer>()->sprite.path(), "art/exterior/flower_yellow");

  const Vec3 grip(0, 0.5f, 0);  // the handle, clear of the bag beside it
  Carry(shovel, patch->AfterDigArea->gameObject()->GetChild(0)->position(), grip);
  Seconds(2.8f);
  EXPECT_TRUE(patch->isReady);
  EXPECT_TRUE(patch->Part(1)->activeSelf()) << "the seeds are covered";

  auto* tap = At("/Tap")->GetComponent<WaterCanFill>();
  WaterCan* can = tap->can();
  ASSERT_NE(can, nullptr);
  TapWorld(At("/Tap/Handle")->position() + Vec3(0, 0.25f, 0));
  EXPECT_TRUE(tap->isOn());
  Seconds(0.3f);
  EXPECT_TRUE(At("/Tap/Stream")->activeInHierarchy()) << "water runs";
  Seconds(7.6f);
  EXPECT_GE(can->upperLevel(), WaterCan::kUpperFull) << "full";
  TapWorld(At("/Tap/Handle")->position() + Vec3(0, 0.25f, 0));
  EXPECT_FALSE(tap->isOn());
  Seconds(0.3f);

  // Hold the can with its spout over the patch, well above the soil.
  Vec3 spout = At("/Tap/Spot/P0/WaterCan/Spout")->localPosition();
  Hold(can->gameObject(), patch->gameObject()->position() + Vec3(0, 1.6f, 0) - spout);
  Seconds(5.0f);
  EXPECT_TRUE(can->IsEmpty) << "pouring";
  EXPECT_GT(flower->localScale().x, start + 0.4f) << "the flower grows while watered";
  eng::test::TouchUpWorld(can->gameObject()->position());
  Seconds(1.0f);
  EXPECT_FALSE(can->IsEmpty);
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

TEST_F(ExteriorPlay, ThroughTheHouseDoorIntoTheKitchenAndBack) {
  Swipe(static_cast<float>(E().screenWidth()) * 0.6f);
  ASSERT_LT(CamX(), -5.0f) << "the house is on the left";
  SceneObject* closed = At("/HouseDoor/Closed");
  TapWorld(closed->position() + Vec3(0, 1.5f, 0));
  EXPECT_FALSE(closed->activeSelf());
  EXPECT_TRUE(At("/HouseDoor/Doorway")->activeSelf());
  ASSERT_TRUE(At("/Main Camera/DoorCanvas/ToKitchen")->activeSelf()) << "the open door shows its arrow";
  Tap("/Main Camera/DoorCanvas/ToKitchen");
  EXPECT_EQ(SplashController::instance->anim->currentClipName(), "curtain_close");
  Seconds(1.5f);
  EXPECT_EQ(Active(), "2.Exterior") << "the curtain closes first";
  ASSERT_TRUE(ArriveIn("3.KitchenLiving", 2.0f));
  EXPECT_TRUE(eng::Log::Contains("EventReport(ExteriorScene, MovedToNextScene)"));
  Seconds(1.0f);

  // The kitchen's door to the garden is in its left wall.
  Swipe(static_cast<float>(E().screenWidth()) * 0.9f);
  ASSERT_LT(CamX(), -5.5f);
  SceneObject* side = At("/ExteriorDoor/Closed");
  TapWorld(side->position() + Vec3(0.4f, 1.5f, 0));
  EXPECT_FALSE(side->activeSelf());
  ASSERT_TRUE(At("/ExteriorDoor/DoorCanvas/ToExterior")->activeSelf());
  Tap("/ExteriorDoor/DoorCanvas/ToExterior");
  ASSERT_TRUE(ArriveIn("2.Exterior", 3.0f));
  EXPECT_TRUE(eng::Log::Contains("EventReport(KitchenScene, MovedToBackScene)"));
  Seconds(1.0f);
  EXPECT_TRUE(At("/HouseDoor/Closed")->activeSelf()) << "a fresh exterior, door closed";
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

TEST_F(ExteriorPlay, RollUpTheShutterAndGoIntoTheGarage) {
  Swipe(-static_cast<float>(E().screenWidth()) * 0.6f);
  ASSERT_GT(CamX(), 5.0f) << "the garage is on the right";
  SceneObject* shutter = At("/Garage/ShutterFrame/Shutter");
  Vec3 onShutter = shutter->position() + Vec3(1.2f, 0, 0);  // clear of dad, who stands on its left
  TapWorld(onShutter);
  Seconds(0.5f);
  EXPECT_GT(shutter->localPosition().y, GarageDoor::kDownY);
  EXPECT_LT(shutter->localPosition().y, GarageDoor::kUpY);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(shutter->localPosition().y, GarageDoor::kUpY);
  EXPECT_TRUE(At("/Garage")->GetComponent<GarageDoor>()->DoorState);
  ASSERT_TRUE(At("/Main Camera/DoorCanvas/ToGarage")->activeSelf());
  EXPECT_FALSE(ItemMover::stop);
  Tap("/Main Camera/DoorCanvas/ToGarage");
  // The curtain closes (1 s), then the loading screen fills its bar (5 s).
  ASSERT_TRUE(ArriveIn("6.Garage", 7.5f));
  EXPECT_EQ(Loading::SceneToLoad, 5);
  Seconds(1.0f);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

TEST_F(ExteriorPlay, ADragCutShortByTheSceneChangeLeavesNoLockInTheKitchen) {
  Swipe(static_cast<float>(E().screenWidth()) * 0.6f);
  TapWorld(At("/HouseDoor/Closed")->position() + Vec3(0, 1.5f, 0));
  Tap("/Main Camera/DoorCanvas/ToKitchen");
  Seconds(0.3f);
  // While the curtain closes, the child picks up the ball and is still holding it when the kitchen comes.
  SceneObject* ball = At("/Garden/Ball");
  Hold(ball, ball->position() + Vec3(1, 1, 0));
  ASSERT_TRUE(ItemMover::stop);
  ASSERT_TRUE(ArriveIn("3.KitchenLiving", 3.0f));
  EXPECT_FALSE(ItemMover::selectedItem) << "the ball stayed in the garden";
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_FALSE(CameraController::stop);
  eng::test::TouchUpWorld({0, 0, 0});
  Seconds(1.0f);
  SceneObject* cup = At("/Items/Cup");
  Carry(cup, At("/Kitchen/Table/Area")->position());
  Seconds(0.6f);
  EXPECT_EQ(cup->parent()->parent(), At("/Kitchen/Table/Area")) << "the kitchen plays at once";
}

}  // namespace
}  // namespace game
