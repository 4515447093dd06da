#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "game/common/GameManager.h"
#include "game/input/CameraController.h"
#include "tests/game/PlayFixture.h"

namespace game::test {
namespace {

// The fixture's screen is 1920 x 1080 with an orthographic size of 5: the view is 10 units high
// and 160/9 wide, so one world unit is 108 pixels and the half width is 80/9.
constexpr float kPxPerUnit = 108.0f;
constexpr float kHalfView = 80.0f / 9.0f;
const Vec2 kCentre{960, 540};

class CameraControllerTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    scroller = camera->AddComponent<CameraController>();
    Frames(1);
  }

  float CamX() const { return camera->position().x; }

  /// Finger down at `from` (pixels), moved by `dx` pixels in four steps, left down.
  void SwipeBy(float dx, Vec2 from = kCentre) {
    eng::test::TouchDown(from);
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
      eng::test::TouchMove({from.x + dx * (i / 4.0f), from.y});
      Frames(1);
    }
  }
  void Lift() {
    eng::test::TouchUp(Vec2(eng::Input::mousePosition()));
    Frames(1);
  }

  CameraController* scroller = nullptr;
};

TEST_F(CameraControllerTest, LimitsKeepTheViewInsideTheBackground) {
  EXPECT_EQ(CameraController::instance.get(), scroller);
  const struct {
    float bgX, bgWidth, orthoSize, min, max;
  } cases[] = {
      {0, 30, 5, -6.1111f, 6.1111f},
      {4, 20, 5, kHalfView + 4 - 10, 4 + 10 - kHalfView},
      {-2, 24, 3, 3 * 16 / 9.0f - 14, 10 - 3 * 16 / 9.0f},
  };
  for (const auto& c : cases) {
    background->SetPosition({c.bgX, 0, 0});
    background->GetComponent<eng::SpriteRenderer>()->sprite = TestSprite({c.bgWidth, 10});
    camera->GetComponent<eng::Camera>()->orthographicSize = c.orthoSize;
    scroller->OnSceneChange();
    EXPECT_NEAR(scroller->minimum_CameraX, c.min, 1e-3f) << "background " << c.bgX << " / " << c.bgWidth;
    EXPECT_NEAR(scroller->maximum_CameraX, c.max, 1e-3f) << "background " << c.bgX << " / " << c.bgWidth;
  }
}

TEST_F(CameraControllerTest, TheSceneFollowsTheFingerAndTheCameraKeepsItsDepth) {
  camera->SetPosition({0, 0.5f, -3});
  SwipeBy(-2 * kPxPerUnit);  // finger two units to the left: the camera goes two to the right
  EXPECT_TRUE(scroller->onTouchMove);
  EXPECT_NEAR(CamX(), 2, 1e-3f);
  EXPECT_NEAR(camera->position().y, 0.5f, 1e-6f);
  EXPECT_EQ(camera->position().z, -10);
  // The travel counts from where the swipe began, not from the last move.
  eng::test::TouchMove({kCentre.x + kPxPerUnit, kCentre.y});
  Frames(1);
  EXPECT_NEAR(CamX(), -1, 1e-3f);
  Lift();
  EXPECT_FALSE(scroller->onTouchMove);
  eng::test::TouchDown(kCentre);
  Frames(1);
  eng::test::TouchMove({kCentre.x - 3 * kPxPerUnit, kCentre.y});
  Frames(1);
  EXPECT_NEAR(CamX(), 2, 1e-3f) << "a new swipe starts from where the camera was left";
}

TEST_F(CameraControllerTest, TheCameraStopsAtBothEdges) {
  SwipeBy(-20 * kPxPerUnit / 2, {1900, 540});  // ten units to the left
  EXPECT_NEAR(CamX(), 15 - kHalfView, 1e-3f);
  Lift();
  SwipeBy(30 * kPxPerUnit / 2, {20, 540});  // fifteen units to the right
  EXPECT_NEAR(CamX(), -(15 - kHalfView), 1e-3f);
}

TEST_F(CameraControllerTest, TheLockHoldsASwipeWithoutEndingIt) {
  SetCameraLock(true);
  SwipeBy(-2 * kPxPerUnit);
  EXPECT_FALSE(scroller->onTouchMove) << "no swipe begins while the lock is up";
  EXPECT_EQ(CamX(), 0);
  Lift();
  SetCameraLock(false);

  SwipeBy(-1 * kPxPerUnit);
  ASSERT_NEAR(CamX(), 1, 1e-3f);
  SetCameraLock(true);
  eng::test::TouchMove({kCentre.x - 3 * kPxPerUnit, kCentre.y});
  Frames(2);
  EXPECT_NEAR(CamX(), 1, 1e-3f);
  EXPECT_TRUE(scroller->onTouchMove);
  SetCameraLock(false);
  Frames(1);
  EXPECT_NEAR(CamX(), 3, 1e-3f) << "the held swipe resumes where the finger is";
}

TEST_F(CameraControllerTest, ASwipeThatStartsOnAnObjectDragsItAndTheViewStays) {
  Interactable* cup = MakeItem("Cup", {1, -3, 0});
  Frames(1);
  DragTo({1, -3, 0}, {-3, -3, 0}, 0);
  EXPECT_EQ(CamX(), 0);
  EXPECT_NEAR(cup->gameObject()->position().x, -3, 1e-3f);
  Seconds(0.6f);
  EXPECT_FALSE(CameraController::stop) << "the drag gives the lock back after the release";
  SwipeBy(-kPxPerUnit);
  EXPECT_NEAR(CamX(), 1, 1e-3f) << "an empty swipe scrolls again after the drag";
}

TEST_F(CameraControllerTest, ADragKeepsTheViewStillEvenIfTheLockIsDroppedMidway) {
  MakeItem("Cup", {0, -3, 0});
  Frames(1);
  eng::test::TouchDownWorld({0, -3, 0});
  Frames(1);
  ASSERT_TRUE(ItemMover::selectedItem);
  scroller->onTouchMove = true;  // as if the swipe had begun before the pick-up in that frame
  SetCameraLock(false);          // some prop let go of the lock while the cup is carried
  eng::test::TouchMove({kCentre.x - 3 * kPxPerUnit, kCentre.y});
  Frames(2);
  EXPECT_EQ(CamX(), 0);
}

TEST_F(CameraControllerTest, NoScrollWhileAPopupOrAMiniGameOwnsTheScreen) {
  const struct { bool forUI, forMiniGame; } cases[] = {{true, false}, {false, true}};
  for (const auto& c : cases) {
    GameManager::Instance().ForUI = c.forUI;
    GameManager::Instance().ForMiniGame = c.forMiniGame;
    SwipeBy(-2 * kPxPerUnit);
    EXPECT_EQ(CamX(), 0) << "ForUI " << c.forUI;
    EXPECT_FALSE(scroller->onTouchMove);
    Lift();
  }
}

TEST_F(CameraControllerTest, ALiftMissedUnderAPopupDoesNotLeaveTheViewFollowingThePointer) {
  eng::test::MouseDown(kCentre);
  Frames(1);
  eng::test::MouseMove({kCentre.x - kPxPerUnit, kCentre.y});
  Frames(1);
  ASSERT_NEAR(CamX(), 1, 1e-3f);
  GameManager::Instance().ForUI = true;
  eng::test::MouseUp({kCentre.x - kPxPerUnit, kCentre.y});
  Frames(1);
  GameManager::Instance().ForUI = false;
  Frames(1);
  eng::test::MouseMove({kCentre.x - 4 * kPxPerUnit, kCentre.y});  // hovering, no button held
  Frames(2);
  EXPECT_NEAR(CamX(), 1, 1e-3f);
  EXPECT_FALSE(scroller->onTouchMove);
}

TEST_F(CameraControllerTest, ASwipeThatStartsOnAButtonDoesNotScroll) {
  SceneObject* canvas = Make("Canvas");
  canvas->AddComponent<eng::Canvas>();
  SceneObject* b = Make("Button", {}, canvas);
  auto* r = b->AddComponent<eng::UIRect>();
  r->anchorMin = r->anchorMax = r->pivot = {0, 0};
  r->anchoredPosition = {800, 400};
  r->size = {300, 300};
  b->AddComponent<eng::UIImage>();
  b->AddComponent<eng::UIButton>();
  Frames(1);
  SwipeBy(-2 * kPxPerUnit);
  EXPECT_EQ(CamX(), 0);
  EXPECT_FALSE(scroller->onTouchMove);
}

TEST_F(CameraControllerTest, ABackgroundNarrowerThanTheViewPinsTheCameraToOneLimit) {
  background->GetComponent<eng::SpriteRenderer>()->sprite = TestSprite({10, 10});
  scroller->OnSceneChange();
  ASSERT_GT(scroller->minimum_CameraX, scroller->maximum_CameraX);
  SwipeBy(-kPxPerUnit);  // wants x = 1, left of the minimum
  EXPECT_NEAR(CamX(), kHalfView - 5, 1e-3f);
  Lift();
  // From the minimum, anything further right is above the maximum.
  SwipeBy(-kPxPerUnit);
  EXPECT_NEAR(CamX(), 5 - kHalfView, 1e-3f);
}

TEST_F(CameraControllerTest, WithoutABackgroundOrACameraNothingScrollsAndNothingBreaks) {
  main->bgTransform = nullptr;
  scroller->OnSceneChange();
  EXPECT_TRUE(eng::Log::Contains("CameraController found no background sprite; the view does not scroll"));
  SwipeBy(-2 * kPxPerUnit);
  EXPECT_EQ(CamX(), 0);
  Lift();

  // A scroller put on an object without a camera has nothing to move.
  SceneObject* stray = Make("Stray", {3, 0, 0});
  stray->AddComponent<CameraController>();
  Frames(1);
  EXPECT_TRUE(eng::Log::Contains("CameraController has no Camera on its object; the view does not scroll"));
  SwipeBy(-2 * kPxPerUnit);
  EXPECT_EQ(stray->position().x, 3);
  EXPECT_EQ(CamX(), 0);
}

}  // namespace
}  // namespace game::test
