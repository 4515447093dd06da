// Play scripts with the family in the shipped kitchen: the bar, chairs, hands.
#include <gtest/gtest.h>

#include <string>

#include "game/characters/CharacterBarController.h"
#include "game/characters/CharacterManager.h"
#include "game/placement/PlacingObjectData.h"
#include "tests/game/play/PlaySceneTest.h"

namespace game {
namespace {

using eng::SceneObject;
using eng::Vec3;

class FamilyPlay : public PlaySceneTest {
 protected:
  static constexpr const char* kBar = "/Main Camera/CharacterBar/Bar";

  void SetUp() override {
    PlaySceneTest::SetUp();
    // The bar closes itself (silently) as the scene starts; let it finish.
    Play("3.KitchenLiving", CharacterBarController::kMoveSeconds + 0.1f);
    bar = At(kBar)->GetComponent<CharacterBarController>();
  }

  /// Taps the bar's toggle button and waits for the bar to finish moving.
  void ToggleBar() {
    Tap("/Main Camera/CharacterBar/BarCanvas/BarButton");
    Seconds(CharacterBarController::kMoveSeconds + 0.1f);
  }

  /// Characters are held by the body, above their feet.
  void CarryCharacter(SceneObject* o, Vec3 to) { Carry(o, to, {0, 1.0f, 0}); }

  CharacterBarController* bar = nullptr;
};

TEST_F(FamilyPlay, TheBarOpensAndACharacterTakenOutSitsOnAChair) {
  ToggleBar();
  ASSERT_TRUE(bar->isCharacterPanelOpen);
  SceneObject* girl = At(std::string(kBar) + "/P2/Girl");
  SceneObject* mom = At(std::string(kBar) + "/P0/Mom");
  Vec3 momAt = mom->position();
  SceneObject* seat = At("/Kitchen/ChairLeft/Seat/P0");
  CarryCharacter(girl, seat->position() + Vec3(0.2f, 0.3f, 0));
  Seconds(0.5f);
  EXPECT_EQ(girl->parent(), seat);
  EXPECT_LT(glm::distance(girl->position(), seat->position()), 1e-3f);
  auto* manager = girl->GetComponent<CharacterManager>();
  EXPECT_FALSE(manager->isInCharacterBar);
  EXPECT_EQ(girl->GetComponent<eng::AnimationPlayer>()->currentClipName(), "Sit");
  EXPECT_LT(glm::distance(mom->position(), momAt), 1e-4f) << "the others keep their places in the bar";
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

TEST_F(FamilyPlay, ACharacterBroughtBackOverTheOpenBarIsParkedAtBarScale) {
  ToggleBar();
  SceneObject* boy = E().FindObject("Boy");  // standing on the floor, a child of /Floor
  float barScale = At(std::string(kBar) + "/P0/Mom")->localScale().x;
  // Drop him over the first standing point, where Mom stands: room is made for him.
  SceneObject* p0 = At(std::string(kBar) + "/P0");
  CarryCharacter(boy, p0->position());
  Seconds(1.0f);
  auto* manager = boy->GetComponent<CharacterManager>();
  EXPECT_TRUE(manager->isInCharacterBar);
  ASSERT_NE(boy->parent(), nullptr);
  EXPECT_EQ(boy->parent()->parent(), At(kBar)) << "parked on one of the bar's standing points";
  EXPECT_NEAR(boy->localScale().x, barScale, 1e-3f);
  // Nobody is lost and no point holds two.
  int parked = 0;
  for (int i = 0; i < 6; ++i) {
    SceneObject* p = At(std::string(kBar) + "/P" + std::to_string(i));
    EXPECT_LE(p->childCount(), 1u);
    parked += static_cast<int>(p->childCount());
  }
  EXPECT_EQ(parked, 4);
}

TEST_F(FamilyPlay, AnAppleGoesIntoAHandAndComesAlongWithTheCharacter) {
  SceneObject* boy = E().FindObject("Boy");  // standing on the floor, a child of /Floor
  SceneObject* hand = boy->Find("PlacingObjectForLeftHand");
  SceneObject* apple = At("/Items/Apple");
  Carry(apple, hand->position());
  Seconds(0.4f);
  auto* manager = boy->GetComponent<CharacterManager>();
  EXPECT_EQ(manager->HeldItem(0), apple);
  // Carry the boy onto the sofa: the apple stays in his hand.
  SceneObject* sofa = At("/Living/Sofa/Seats/P0");
  CarryCharacter(boy, sofa->position() + Vec3(0, 0.2f, 0));
  Seconds(0.5f);
  EXPECT_EQ(boy->parent(), sofa);
  EXPECT_EQ(manager->HeldItem(0), apple);
  // It sits on the hand's point (the hand moves with the clips, the apple with it).
  EXPECT_EQ(apple->parent(), hand->GetChild(0));
  EXPECT_LT(glm::distance(apple->position(), hand->position()), 0.2f);
}

TEST_F(FamilyPlay, TheArrowGoesToTheBedroomAndItsArrowComesBack) {
  // Both ways go through the loading screen, whose bar fills in five seconds.
  Tap("/Main Camera/ToBedroom/SceneButton");
  Frames(12);  // the loading screen is made ready over a few frames
  EXPECT_EQ(E().scenes().GetActiveScene().name, "Loading");
  Seconds(5.1f);
  EXPECT_EQ(E().scenes().GetActiveScene().name, "4.BedRoom");
  Seconds(CharacterBarController::kMoveSeconds + 0.1f);
  Tap("/Main Camera/ToKitchen/SceneButton");
  Frames(12);
  EXPECT_EQ(E().scenes().GetActiveScene().name, "Loading");
  Seconds(5.1f);
  EXPECT_EQ(E().scenes().GetActiveScene().name, "3.KitchenLiving");
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

}  // namespace
}  // namespace game
