// Play scripts with the family in the shipped kitchen: the bar, chairs, hands.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIRect.h"
#include "game/characters/CharacterBarController.h"
#include "game/characters/CharacterManager.h"
#include "game/input/ItemMover.h"
#include "game/placement/PlacingObjectData.h"
#include "game/shell/BuildList.h"
#include "tests/harness/Harness.h"
#include "tests/harness/InputHelpers.h"

namespace game {
namespace {

using eng::SceneObject;
using eng::Vec3;

class FamilyPlay : public eng::test::EngineTest {
 protected:
  static constexpr const char* kBar = "/Main Camera/CharacterBar/Bar";

  void SetUp() override {
    EngineTest::SetUp();
    InstallGame(E());
    ASSERT_TRUE(E().scenes().LoadSceneNow("3.KitchenLiving"));
    // The bar closes itself (silently) as the scene starts; let it finish.
    Seconds(CharacterBarController::kMoveSeconds + 0.1f);
    bar = At(kBar)->GetComponent<CharacterBarController>();
  }

  SceneObject* At(const std::string& path) {
    SceneObject* o = E().FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }

  /// Taps the bar's toggle button and waits for the bar to finish moving.
  void ToggleBar() {
    eng::Bounds r = eng::UIRect::ScreenRectOf(At("/Main Camera/CharacterBar/BarCanvas/BarButton"));
    eng::test::TouchDown(r.center());
    Frames(1);
    eng::test::TouchUp(r.center());
    Frames(1);
    Seconds(CharacterBarController::kMoveSeconds + 0.1f);
  }

  void Carry(SceneObject* o, Vec3 to, Vec3 grip = {0, 1.0f, 0}) {
    Vec3 from = o->position() + grip;  // characters are held by the body, above their feet
    eng::test::TouchDownWorld(from);
    Frames(1);
    ASSERT_EQ(ItemMover::selectedItem.get(), o) << "the touch did not pick up " << o->Path();
    for (int i = 1; i <= 6; ++i) {
      eng::test::TouchMoveWorld(from + (to + grip - from) * (i / 6.0f));
      Frames(1);
    }
    eng::test::TouchUpWorld(to + grip);
    Frames(1);
  }

  CharacterBarController* bar = nullptr;
};

TEST_F(FamilyPlay, TheBarOpensAndACharacterTakenOutSitsOnAChair) {
  ToggleBar();
  ASSERT_TRUE(bar->isCharacterPanelOpen);
  SceneObject* girl = At(std::string(kBar) + "/P2/Girl");
  SceneObject* mom = At(std::string(kBar) + "/P0/Mom");
  Vec3 momAt = mom->position();
  SceneObject* seat = At("/Kitchen/ChairLeft/Seat/P0");
  Carry(girl, seat->position() + Vec3(0.2f, 0.3f, 0));
  Seconds(0.5f);
  EXPECT_EQ(girl->parent(), seat);
  EXPECT_LT(glm::distance(girl->position(), seat->position()), 1e-3f);
  auto* manager = girl->GetComponent<CharacterManager>();
  EXPECT_FALSE(manager->isInCharacterBar);
  EXPECT_EQ(girl->GetComponent<eng::AnimationPlayer>()->currentClipName(), "Sit");
  EXPECT_LT(glm::distance(mom->position(), momAt), 1e-4f) << "the others keep their places in the bar";
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << (eng::Log::Lines().empty() ? std::string() : eng::Log::Lines().back().text);
}

TEST_F(FamilyPlay, ACharacterBroughtBackOverTheOpenBarIsParkedAtBarScale) {
  ToggleBar();
  SceneObject* boy = E().FindObject("Boy");  // standing on the floor, a child of /Floor
  float barScale = At(std::string(kBar) + "/P0/Mom")->localScale().x;
  // Drop him over the first standing point, where Mom stands: room is made for him.
  SceneObject* p0 = At(std::string(kBar) + "/P0");
  Carry(boy, p0->position());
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
  eng::test::TouchDownWorld(apple->position());
  Frames(1);
  ASSERT_EQ(ItemMover::selectedItem.get(), apple);
  Vec3 to = hand->position();
  for (int i = 1; i <= 6; ++i) {
    eng::test::TouchMoveWorld(apple->position() + (to - apple->position()) * (1.0f / float(7 - i)));
    Frames(1);
  }
  eng::test::TouchUpWorld(to);
  Frames(1);
  Seconds(0.4f);
  auto* manager = boy->GetComponent<CharacterManager>();
  EXPECT_EQ(manager->HeldItem(0), apple);
  // Carry the boy onto the sofa: the apple stays in his hand.
  SceneObject* sofa = At("/Living/Sofa/Seats/P0");
  Carry(boy, sofa->position() + Vec3(0, 0.2f, 0));
  Seconds(0.5f);
  EXPECT_EQ(boy->parent(), sofa);
  EXPECT_EQ(manager->HeldItem(0), apple);
  // It sits on the hand's point (the hand moves with the clips, the apple with it).
  EXPECT_EQ(apple->parent(), hand->GetChild(0));
  EXPECT_LT(glm::distance(apple->position(), hand->position()), 0.2f);
}

TEST_F(FamilyPlay, TheArrowGoesToTheBedroomAndItsArrowComesBack) {
  auto tap = [&](const std::string& path) {
    eng::Bounds r = eng::UIRect::ScreenRectOf(At(path));
    eng::test::TouchDown(r.center());
    Frames(1);
    eng::test::TouchUp(r.center());
    Frames(3);
  };
  tap("/Main Camera/ToBedroom/SceneButton");
  EXPECT_EQ(E().scenes().GetActiveScene().name, "4.BedRoom");
  Seconds(CharacterBarController::kMoveSeconds + 0.1f);
  tap("/Main Camera/ToKitchen/SceneButton");
  EXPECT_EQ(E().scenes().GetActiveScene().name, "3.KitchenLiving");
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << (eng::Log::Lines().empty() ? std::string() : eng::Log::Lines().back().text);
}

}  // namespace
}  // namespace game
