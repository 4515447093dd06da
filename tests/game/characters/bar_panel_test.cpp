// Opening and closing the character bar with the camera, its layout under the view, and the toggle.
#include "engine/tween/Tweens.h"
#include "game/common/GameManager.h"
#include "tests/game/characters/bar_fixture.h"

namespace game::test {
namespace {

constexpr float kHalfView = 5.0f * 1920.0f / 1080.0f;

class BarPanelTest : public BarFixture {
 protected:
  void SetUp() override {
    BarFixture::SetUp();
    sound->buttonClick = TestClip("click");
    BuildBar(3);
    mom = MakeCharacter("Mom", {}, Point(0));
    dad = MakeCharacter("Dad", {}, Point(2));
    Frames(1);
  }
  void SettleStart() { Seconds(CharacterBarController::kMoveSeconds + 0.05f); }
  CharacterManager* mom = nullptr;
  CharacterManager* dad = nullptr;
};

TEST_F(BarPanelTest, StartClosesSilentlyWithTheBarJustBelowTheView) {
  EXPECT_TRUE(CameraController::stop);  // the silent closing is a movement like any other
  SettleStart();
  EXPECT_FALSE(sound->effectSource->isPlaying());
  EXPECT_FALSE(barObj->activeSelf());
  EXPECT_FALSE(bar->isCharacterPanelOpen);
  EXPECT_TRUE(bar->stopped());
  EXPECT_FALSE(CameraController::stop);
  EXPECT_NEAR(bar->BarBounds().max.y, -5, 1e-4);  // top edge on the view's bottom edge
  EXPECT_NEAR(bar->height(), kBarHeight, 1e-4);
  for (CharacterManager* c : {mom, dad}) {
    EXPECT_TRUE(c->isInCharacterBar);
    EXPECT_FALSE(c->isAllowToDrag);
    EXPECT_NEAR(c->gameObject()->localScale().x, bar->CharacterScalingDownFactor, 1e-4);
    EXPECT_FALSE(c->gameObject()->GetComponent<eng::Collider2D>()->enabled());
    EXPECT_FALSE(c->Hand(0)->activeSelf());
    EXPECT_EQ(c->Renderers()[0]->sortingLayerName, names::kCharacterSortingLayer);
  }
  EXPECT_EQ(bar->BarBounds().min.x, -15);  // a 30-unit bar scrolls within +-(15 - half view)
  EXPECT_NEAR(bar->minimumX(), kHalfView - 15, 1e-3);
  EXPECT_NEAR(bar->maximumX(), 15 - kHalfView, 1e-3);
}

TEST_F(BarPanelTest, OpeningLowersTheCameraOntoTheBarAndGrowsTheCharacters) {
  SettleStart();
  // The toggle is a real UI tap.
  eng::Vec2 at{120 + 75, 100 + 75};
  eng::test::TouchDown(at);
  Frames(1);
  eng::test::TouchUp(at);
  Frames(1);
  EXPECT_TRUE(sound->effectSource->isPlaying());
  EXPECT_TRUE(barObj->activeSelf());
  EXPECT_FALSE(Button()->interactable);
  EXPECT_TRUE(CameraController::stop);
  EXPECT_TRUE(bar->stopped());
  EXPECT_FALSE(mom->isAllowToDrag);  // not until the movement ends
  Seconds(CharacterBarController::kMoveSeconds);
  EXPECT_TRUE(bar->isCharacterPanelOpen);
  EXPECT_FALSE(bar->stopped());
  EXPECT_FALSE(CameraController::stop);
  EXPECT_TRUE(Button()->interactable);
  EXPECT_NEAR(CameraY(), -kBarHeight, 1e-4);
  EXPECT_NEAR(ButtonY(), 316, 1e-3);
  // The bar rose by its height inside the camera while the camera came down: it now fills the
  // bottom strip of the view.
  EXPECT_NEAR(bar->BarBounds().min.y, CameraY() - 5, 1e-4);
  for (CharacterManager* c : {mom, dad}) {
    EXPECT_TRUE(c->isAllowToDrag);
    EXPECT_TRUE(c->gameObject()->GetComponent<eng::Collider2D>()->enabled());
    EXPECT_NEAR(c->gameObject()->localScale().x, bar->CharacterScalingUpFactor, 1e-4);
    EXPECT_TRUE(c->Hand(0)->activeSelf());
    EXPECT_TRUE(c->Hand(1)->activeSelf());
  }
}

TEST_F(BarPanelTest, ClosingPutsEverythingBackWithAClick) {
  SettleStart();
  Open();
  Seconds(0.3f);  // the opening click has died away
  ASSERT_FALSE(sound->effectSource->isPlaying());
  bar->PanelButtonFunction();
  EXPECT_TRUE(sound->effectSource->isPlaying());
  EXPECT_TRUE(bar->stopped());
  EXPECT_FALSE(mom->isAllowToDrag);  // pinned at once
  Seconds(CharacterBarController::kMoveSeconds + 0.05f);
  EXPECT_FALSE(barObj->activeSelf());
  EXPECT_FALSE(bar->isCharacterPanelOpen);
  EXPECT_FALSE(CameraController::stop);
  EXPECT_NEAR(CameraY(), 0, 1e-4);
  EXPECT_NEAR(ButtonY(), 100, 1e-3);
  EXPECT_NEAR(dad->gameObject()->localScale().y, bar->CharacterScalingDownFactor, 1e-4);
  EXPECT_FALSE(dad->Hand(1)->activeSelf());
}

TEST_F(BarPanelTest, TheToggleIsIgnoredWhileTheScreenIsOwnedOrTheBarMoves) {
  SettleStart();
  for (bool* flag : {&GameManager::Instance().ForUI, &GameManager::Instance().ForMiniGame}) {
    *flag = true;
    bar->PanelButtonFunction();
    EXPECT_FALSE(barObj->activeSelf());
    *flag = false;
  }
  bar->PanelButtonFunction();
  Seconds(0.3f);
  bar->PanelButtonFunction();  // mid-opening: it does not turn round
  Seconds(0.6f);
  EXPECT_TRUE(bar->isCharacterPanelOpen);
  EXPECT_NEAR(CameraY(), -kBarHeight, 1e-4);
}

TEST_F(BarPanelTest, DestroyedMidMovementGivesTheCameraBack) {
  SettleStart();
  bar->PanelButtonFunction();
  Frames(2);
  ASSERT_TRUE(CameraController::stop);
  E().Destroy(barObj);
  Frames(2);
  EXPECT_FALSE(CameraController::stop);
}

// The scroll-off flag makes the strip exactly as wide as the view, whatever its width.
class BarScrollOffTest : public BarFixture, public ::testing::WithParamInterface<float> {};

TEST_P(BarScrollOffTest, TheStripSpansTheViewAndCannotScroll) {
  BuildBar(2, GetParam());
  bar->isScrollingOff = true;
  Frames(1);
  EXPECT_FALSE(bar->isScrollingOff);
  EXPECT_NEAR(bar->BarBounds().size().x, 2 * kHalfView, 1e-3);
  EXPECT_NEAR(bar->minimumX(), 0, 1e-3);
  EXPECT_NEAR(bar->maximumX(), 0, 1e-3);
  EXPECT_NEAR(bar->BarBounds().max.y, -5, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Widths, BarScrollOffTest, ::testing::Values(6.0f, 17.0f, 30.0f));

}  // namespace
}  // namespace game::test
