// Play scripts on the shipped bedroom: dressing up, and a character laid on the bed.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/CharacterBarController.h"
#include "game/characters/CharacterManager.h"
#include "game/characters/ClothAttacherObjects.h"
#include "game/input/ItemMover.h"
#include "tests/game/play/PlaySceneTest.h"

namespace game {
namespace {

using eng::SceneObject;
using eng::Vec3;

class BedroomPlay : public PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    Play("4.BedRoom", CharacterBarController::kMoveSeconds + 0.1f);  // the bar tucks itself away first
    girl = E().FindObject("Girl");
    ASSERT_NE(girl, nullptr);
  }

  static bool OnAGroundLine(const SceneObject* o) {
    for (float y : {-2.5f, -3.5f, -4.5f})
      if (std::abs(o->position().y - y) < 1e-3f) return true;
    return false;
  }

  SceneObject* girl = nullptr;
};

TEST_F(BedroomPlay, BootsWithoutAProblemInTheLog) {
  Frames(60);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

TEST_F(BedroomPlay, PyjamasDroppedOnTheGirlAreSwappedForHerDressWhichFallsFolded) {
  auto* manager = girl->GetComponent<CharacterManager>();
  ASSERT_EQ(manager->currentDressNumber, 0);
  SceneObject* pyjamas = At("/Clothes/GirlPyjamas");
  auto* cloth = pyjamas->GetComponent<ClothAttacherObjects>();
  ASSERT_EQ(cloth->currentIndexHolding, 2);
  Carry(pyjamas, girl->position() + Vec3(0, 0.9f, 0));  // onto her tummy, over the floor strip
  Seconds(1.0f);
  EXPECT_EQ(manager->currentDressNumber, 2);
  EXPECT_TRUE(manager->arrayOfDress[2]->activeSelf());
  EXPECT_FALSE(manager->arrayOfDress[0]->activeSelf());
  // The item now stands for the dress she took off, folded, on the floor.
  EXPECT_EQ(cloth->currentIndexHolding, 0);
  EXPECT_EQ(pyjamas->GetComponent<eng::SpriteRenderer>()->sprite.path(),
            "art/characters/girl/dress_1_folded");
  EXPECT_TRUE(OnAGroundLine(pyjamas)) << pyjamas->position().y;
  EXPECT_FALSE(ItemMover::stop);
}

TEST_F(BedroomPlay, ACharacterLaidOnTheBedLetsGoOfTheAppleInHerHand) {
  SceneObject* apple = At("/Bedroom/Nightstand/Top/P0/Apple");
  SceneObject* hand = girl->Find("PlacingObjectForLeftHand");
  Carry(apple, hand->position());
  Seconds(0.4f);
  auto* manager = girl->GetComponent<CharacterManager>();
  ASSERT_EQ(manager->HeldItem(0), apple) << "the apple is in her hand";

  SceneObject* bed = At("/Bedroom/Bed/Area/P0");
  Carry(girl, bed->position(), {0, 1.0f, 0});
  Seconds(1.2f);
  EXPECT_EQ(girl->parent(), bed);
  EXPECT_EQ(manager->HeldItem(0), nullptr);
  EXPECT_NE(apple->parent(), hand->GetChild(0)) << "the apple left her hand by its own drop";
  EXPECT_TRUE(OnAGroundLine(apple)) << "and fell to the floor: y " << apple->position().y;
  // While she lies there the bed's own collider steps aside so touches reach her.
  EXPECT_FALSE(At("/Bedroom/Bed")->GetComponent<eng::BoxCollider2D>()->enabled());
  EXPECT_FALSE(ItemMover::stop);
}

}  // namespace
}  // namespace game
