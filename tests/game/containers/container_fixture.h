#pragma once
// Lockers built in code: a cupboard whose door turns about its hinge and a fridge that swaps its
// closed picture for its open one, each over a shelf area with points.
#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "game/common/GameManager.h"
#include "game/containers/LockerObject.h"
#include "game/input/CameraController.h"
#include "tests/game/PlayFixture.h"

namespace game::test {

class ContainerFixture : public PlayFixture {
 protected:
  /// A shelf area with `points` points, its collider disabled or not by whoever locks it.
  PlacingObjectData* MakeShelf(const std::string& name, Vec3 pos, int points = 2) {
    return MakeArea(name, pos, {2, 1}, points, 20);
  }

  /// An angle-mode door whose hinge is at `hinge`: the door reaches 2 units to the right.
  LockerObject* MakeDoor(const std::string& name, Vec3 hinge, PlacingObjectData* inside,
                         float openAngle = 70) {
    SceneObject* door = Make(name, hinge);
    auto* box = AddBox(door, {2, 1.2f});
    box->offset = Vec2(1, 0);
    SceneObject* picture = Make(name + "Picture", {}, door);
    picture->SetLocalPosition({1, 0, 0});
    AddSprite(picture, {2, 1.2f}, 30);
    auto* locker = door->AddComponent<LockerObject>();
    locker->isAngleBased = true;
    locker->rotationAngleY = openAngle;
    if (inside)
      locker->arrayOfAreaUnderConsidration.emplace_back(
          inside->gameObject()->GetComponent<eng::Collider2D>());
    locker->openingSound = TestClip("open");
    locker->closingSound = TestClip("close");
    return locker;
  }

  /// An image-mode locker at `pos`: a closed picture over the area and one open picture beside it.
  LockerObject* MakeFridge(const std::string& name, Vec3 pos, PlacingObjectData* inside,
                           bool colliderBased = false) {
    SceneObject* fridge = Make(name, pos);
    SceneObject* closed = Make(name + "Closed", {}, fridge);
    closed->SetLocalPosition({0, 0, 0});
    AddSprite(closed, {2, 1.2f}, 30);
    SceneObject* open = Make(name + "Open", {}, fridge);
    open->SetLocalPosition({-1.6f, 0, 0});
    AddSprite(open, {1, 1.2f}, 30);
    if (colliderBased) {
      AddBox(closed, {2, 1.2f}, true);
      AddBox(open, {1, 1.2f}, true);
    }
    auto* locker = fridge->AddComponent<LockerObject>();
    locker->isAngleBased = false;
    locker->isColliderBased = colliderBased;
    locker->CloseStateImage = closed;
    locker->OpenStateImage.emplace_back(open);
    if (inside)
      locker->arrayOfAreaUnderConsidration.emplace_back(
          inside->gameObject()->GetComponent<eng::Collider2D>());
    locker->openingSound = TestClip("open");
    locker->closingSound = TestClip("close");
    return locker;
  }

  /// A draggable object lying on `point` (at the point itself).
  Interactable* MakeItemOn(const std::string& name, SceneObject* point) {
    Interactable* item = MakeItem(name, {}, {0.6f, 0.6f}, 25, point);
    item->gameObject()->SetLocalPosition({0, 0, 0});
    item->ChildOfPAO = true;
    return item;
  }

  /// A finger tap at a world point (down, one frame, up, one frame).
  void Tap(Vec3 at) {
    eng::test::TouchDownWorld(at);
    Frames(1);
    eng::test::TouchUpWorld(at);
    Frames(1);
  }

  int Played(const std::string& clip) { return E().audio().PlayCount(clip); }
  static bool Free(const Interactable* item) { return item->isAllowToDrag; }
  static bool Takes(const PlacingObjectData* area) {
    const auto* c = area->gameObject()->GetComponent<eng::Collider2D>();
    return c && c->enabled() && area->gameObject()->activeInHierarchy();
  }
};

}  // namespace game::test
