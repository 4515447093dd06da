// What lies on the floor is drawn above the room's own flat pieces and the furniture it lies in
// front of: a ball let go on the garden's mud patches or the tap's puddle shows on top of them, and
// no piece of a shipped room that reaches into the floor draws at the floor's own depths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/CharacterBarController.h"
#include "game/common/MainScript.h"
#include "game/common/Names.h"
#include "game/input/CameraController.h"
#include "game/placement/Interactable.h"
#include "game/shell/BuildList.h"
#include "tests/game/play/PlaySceneTest.h"

namespace game {
namespace {

using eng::SceneObject;
using eng::SpriteRenderer;
using eng::Vec3;

class FloorSorting : public PlaySceneTest {
 protected:
  /// The top of the room's floor: the highest edge of its ground strips.
  float FloorTop() {
    float top = -1e9f;
    for (const auto& root : E().roots())
      for (auto* box : root->GetComponentsInChildren<eng::BoxCollider2D>(true))
        if (box->gameObject()->CompareTag(names::kGroundTag)) top = std::max(top, box->bounds().max.y);
    return top;
  }
  /// Every renderer of the room that is not part of something a finger carries (characters,
  /// toys, clothes), active or waiting to be shown.
  std::vector<SpriteRenderer*> RoomPieces() {
    std::vector<SpriteRenderer*> out;
    for (const auto& root : E().roots())
      for (auto* r : root->GetComponentsInChildren<SpriteRenderer>(true))
        if (!r->gameObject()->GetComponentInParent<Interactable>(true) &&
            r->sortingLayerName == names::kDefaultSortingLayer)
          out.push_back(r);
    return out;
  }
  void LookAt(float x) {
    SceneObject* cam = eng::Camera::main()->gameObject();
    if (CameraController* cc = CameraController::instance.get())
      x = std::clamp(x, cc->minimum_CameraX, cc->maximum_CameraX);
    cam->SetPosition({x, cam->position().y, cam->position().z});
    Frames(1);
  }
};

// The floor's depths start at the scene's minimum order: whatever of the room reaches into the
// floor (a mud patch, a puddle, a cupboard's foot) must draw below it, or a thing let go there
// disappears under it.
TEST_F(FloorSorting, NoPieceOfARoomThatReachesIntoTheFloorDrawsAtTheFloorsDepths) {
  for (const std::string& scene : ShippedPlayScenes()) {
    SCOPED_TRACE(scene);
    TearDown();
    SetUp();
    Play(scene, 0.2f);
    ASSERT_TRUE(MainScript::instance);
    const int floorOrder = MainScript::instance->minimumSortingOrderForScene;
    const float top = FloorTop();
    for (SpriteRenderer* r : RoomPieces()) {
      if (!r->sprite) continue;
      if (r->bounds().min.y >= top) continue;  // on the wall, above the floor
      EXPECT_LT(r->sortingOrder, floorOrder)
          << r->gameObject()->Path() << " reaches into the floor at order " << r->sortingOrder
          << ", among the floor's depths (from " << floorOrder << ")";
    }
  }
}

// The ball let go on each mud patch (in its middle and at its front edge) and on the puddle stays
// in sight: drawn above every piece of the room under it.
TEST_F(FloorSorting, TheBallLetGoOnTheMudPatchesAndThePuddleShowsOnTop) {
  Play("2.Exterior", CharacterBarController::kMoveSeconds + 0.1f);
  SceneObject* ball = At("/Garden/Ball");
  auto* it = ball->GetComponent<Interactable>();
  std::vector<Vec3> spots;
  for (const char* patch : {"/Patch1/Soil", "/Patch2/Soil", "/Patch3/Soil"}) {
    eng::Bounds b = At(patch)->GetComponent<SpriteRenderer>()->bounds();
    spots.push_back({b.center().x, b.center().y, 0});
    spots.push_back({b.center().x + 0.3f, b.min.y + 0.15f, 0});
  }
  At("/Tap/Puddle")->SetLocalScale({1, 1, 1});  // a full puddle, as after the tap ran
  spots.push_back(At("/Tap/Puddle")->position());
  for (const Vec3& spot : spots) {
    SCOPED_TRACE(std::to_string(spot.x) + ", " + std::to_string(spot.y));
    LookAt(spot.x);
    Carry(ball, spot);
    Seconds(1.0f);
    const Vec3 at = ball->position();
    for (SpriteRenderer* r : RoomPieces()) {
      if (!r->gameObject()->activeInHierarchy() || !r->sprite || !r->bounds().Contains({at.x, at.y}))
        continue;
      EXPECT_GT(it->GetLowesetSortingOrder(), r->sortingOrder)
          << "the ball at (" << at.x << ", " << at.y << ") draws under " << r->gameObject()->Path();
    }
  }
}

}  // namespace
}  // namespace game
