// A restless child: many quick random drags on the shipped scenes. Whatever happens, nothing may
// stay stuck, get lost off the room or end up sharing a point.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/CharacterBarController.h"
#include "game/input/MainScript.h"
#include "game/placement/Interactable.h"
#include "game/placement/PlacingObjectData.h"
#include "tests/game/play/PlaySceneTest.h"

namespace game {
namespace {

using eng::SceneObject;
using eng::Vec3;

class MonkeyPlay : public PlaySceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MonkeyPlay, NothingIsStuckLostOrDoubledAfterManyRandomDrags) {
  Play(GetParam(), CharacterBarController::kMoveSeconds + 0.1f);
  std::mt19937 rng(20261223);
  auto pick = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  std::vector<Interactable*> items = E().FindComponents<Interactable>(true);
  ASSERT_FALSE(items.empty());

  int pickedUp = 0;
  for (int drag = 0; drag < 150; ++drag) {
    eng::Vec3 cam = eng::Camera::main()->gameObject()->position();
    // Mostly start on something, sometimes on the wall; end anywhere in view.
    Vec3 from = drag % 4 == 3 ? Vec3(cam.x + pick(-8, 8), pick(-4.5f, 4.5f), 0)
                              : items[rng() % items.size()]->gameObject()->position() + Vec3(0, 0.2f, 0);
    Vec3 to(cam.x + pick(-8.5f, 8.5f), pick(-4.8f, 4.8f), 0);
    eng::test::TouchDownWorld(from);
    Frames(1);
    if (ItemMover::selectedItem) ++pickedUp;
    for (int i = 1; i <= 3; ++i) {
      eng::test::TouchMoveWorld(from + (to - from) * (i / 3.0f));
      Frames(1);
    }
    eng::test::TouchUpWorld(to);
    Frames(1 + static_cast<int>(rng() % 20));  // sometimes the next touch comes mid-flight
    if (drag % 25 == 0) Tap("/Main Camera/CharacterBar/BarCanvas/BarButton");
  }
  Seconds(4.0f);
  EXPECT_GT(pickedUp, 50) << "the script must really carry things about";
  RecordProperty("pickedUp", pickedUp);

  EXPECT_FALSE(ItemMover::stop) << "the drag lock is free once everything has settled";
  EXPECT_FALSE(ItemMover::selectedItem);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
  eng::Bounds room = MainScript::instance->bgTransform->GetComponent<eng::SpriteRenderer>()->bounds();
  for (Interactable* it : E().FindComponents<Interactable>(true)) {
    SceneObject* o = it->gameObject();
    EXPECT_TRUE(o->activeInHierarchy() || it->isAllowToDrag == false) << o->Path() << " vanished";
    Vec3 p = o->position();
    EXPECT_TRUE(p.x >= room.min.x && p.x <= room.max.x && p.y >= room.min.y - 4 && p.y <= room.max.y)
        << o->Path() << " is outside the room at " << p.x << ", " << p.y;
    EXPECT_GT(o->localScale().x, 0.01f) << o->Path() << " shrank away and never came back";
  }
  for (PlacingObjectData* area : E().FindComponents<PlacingObjectData>()) {
    for (const auto& point : area->arrayOfPoints) {
      if (point) {
        EXPECT_LE(point->childCount(), 1u) << point->Path() << " holds more than one thing";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, MonkeyPlay, ::testing::Values("3.KitchenLiving", "4.BedRoom", "2.Exterior", "6.Garage"),
                         [](const auto& info) {
                           switch (info.param[0]) {
                             case '2': return std::string("Exterior");
                             case '3': return std::string("Kitchen");
                             case '4': return std::string("Bedroom");
                             default: return std::string("Garage");
                           }
                         });

}  // namespace
}  // namespace game
