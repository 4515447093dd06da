// Swipes on the shipped kitchen: the view scrolls with the finger, stops at the background's edges
// and stays put while something is being dragged.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/common/MainScript.h"
#include "game/input/CameraController.h"
#include "game/input/ItemMover.h"
#include "game/shell/BuildList.h"
#include "tests/game/play/PlaySceneTest.h"
#include "tests/harness/InputHelpers.h"

namespace game {
namespace {

using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;

class CameraPlay : public PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    Play("3.KitchenLiving",
         1.0f);  // the character bar tucks itself away at the start, holding the camera meanwhile
    camera = eng::Camera::main();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->GetComponent<CameraController>(), nullptr) << "the kitchen's camera scrolls";
    ASSERT_TRUE(MainScript::instance && MainScript::instance->bgTransform);
    background = MainScript::instance->bgTransform->GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(background, nullptr);
  }

  /// A swipe across the wall, above the furniture and below the corner buttons, by `dx` pixels in a few
  /// moves.
  void Swipe(float fromX, float dx) {
    Vec2 from{fromX, static_cast<float>(E().screenHeight()) * 0.75f};
    eng::test::TouchDown(from);
    Frames(1);
    ASSERT_FALSE(ItemMover::selectedItem) << "the swipe must start on an empty part of the scene";
    for (int i = 1; i <= 6; ++i) {
      eng::test::TouchMove({from.x + dx * (i / 6.0f), from.y});
      Frames(1);
    }
    eng::test::TouchUp({from.x + dx, from.y});
    Frames(2);
  }

  float CamX() const { return camera->gameObject()->position().x; }

  eng::Camera* camera = nullptr;
  eng::SpriteRenderer* background = nullptr;
};

TEST_F(CameraPlay, SwipesScrollTheKitchenAndStopAtTheEdgesOfTheBackground) {
  const float w = static_cast<float>(E().screenWidth());
  ASSERT_GT(background->bounds().size().x, camera->ViewBounds().size().x)
      << "the kitchen is wider than the view";
  float x0 = CamX();
  Swipe(w * 0.6f, -w * 0.2f);  // a short swipe to the left shows more of the right
  EXPECT_GT(CamX(), x0);
  EXPECT_LT(camera->ViewBounds().max.x, background->bounds().max.x);

  for (int i = 0; i < 3; ++i) Swipe(w * 0.95f, -w * 0.9f);
  EXPECT_NEAR(camera->ViewBounds().max.x, background->bounds().max.x, 1e-3f)
      << "the right edge is as far as it goes";

  for (int i = 0; i < 4; ++i) Swipe(w * 0.05f, w * 0.9f);
  EXPECT_NEAR(camera->ViewBounds().min.x, background->bounds().min.x, 1e-3f)
      << "the left edge is as far as it goes";
  EXPECT_EQ(camera->gameObject()->position().z, -10);
  EXPECT_EQ(eng::Log::ProblemCount(), 0)
      << (eng::Log::Lines().empty() ? std::string() : eng::Log::Lines().back().text);
}

TEST_F(CameraPlay, ASwipeThatStartsOnTheCupDragsTheCupAndTheViewStays) {
  SceneObject* cup = E().FindByPath("/Items/Cup");
  ASSERT_NE(cup, nullptr);
  float x0 = CamX();
  Vec3 from = cup->position();
  Vec3 to = from + Vec3(3.0f, 0.4f, 0);
  eng::test::TouchDownWorld(from);
  Frames(1);
  ASSERT_EQ(ItemMover::selectedItem.get(), cup);
  for (int i = 1; i <= 6; ++i) {
    eng::test::TouchMoveWorld(from + (to - from) * (i / 6.0f));
    Frames(1);
    EXPECT_EQ(CamX(), x0) << "move " << i;
  }
  EXPECT_NEAR(cup->position().x, to.x, 1e-3f) << "the cup follows the finger";
  eng::test::TouchUpWorld(to);
  Seconds(0.6f);
  EXPECT_EQ(CamX(), x0);
  EXPECT_FALSE(CameraController::stop);

  // Once the cup is down the same kind of swipe on the wall scrolls again.
  Swipe(static_cast<float>(E().screenWidth()) * 0.6f, -static_cast<float>(E().screenWidth()) * 0.2f);
  EXPECT_GT(CamX(), x0);
}

}  // namespace
}  // namespace game
