// Nothing ends outside the room: carried off the screen's edge with the camera at the end of its
// travel, dropped under the room while the open bar shows there, held in a hand at the wall, or
// left outside by anything at all, every object comes to rest inside the background.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Camera.h"
#include "game/characters/CharacterBarController.h"
#include "game/characters/CharacterManager.h"
#include "game/common/Queries.h"
#include "game/input/CameraController.h"
#include "tests/game/play/PlaySceneTest.h"

namespace game {
namespace {

using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;

class RoomBoundsPlay : public PlaySceneTest {
 protected:
  void Start(const char* scene) {
    Play(scene, CharacterBarController::kMoveSeconds + 0.1f);
    ASSERT_TRUE(RoomBounds(room));
  }
  /// Puts the camera at one end of its travel.
  void CameraAtEnd(bool left) {
    CameraController* cc = CameraController::instance.get();
    ASSERT_NE(cc, nullptr);
    SceneObject* cam = eng::Camera::main()->gameObject();
    Vec3 p = cam->position();
    cam->SetPosition({left ? cc->minimum_CameraX : cc->maximum_CameraX, p.y, p.z});
    Frames(1);
  }
  /// Touches `o` (plus `grip`), slides the finger to the screen pixel `to` and lifts it there.
  void DragToPixel(SceneObject* o, Vec2 to, Vec3 grip = {0, 0, 0}) {
    Vec3 from = o->position() + grip;
    eng::test::TouchDownWorld(from);
    Frames(1);
    ASSERT_EQ(ItemMover::selectedItem.get(), o) << o->Path();
    Vec3 s = eng::Camera::main()->WorldToScreenPoint(from);
    for (int i = 1; i <= 6; ++i) {
      eng::test::TouchMove(Vec2(s.x, s.y) + (to - Vec2(s.x, s.y)) * (i / 6.0f));
      Frames(1);
    }
    eng::test::TouchUp(to);
    Seconds(1.2f);
  }
  void DragToWorld(SceneObject* o, Vec3 to, Vec3 grip = {0, 0, 0}) {
    Vec3 s = eng::Camera::main()->WorldToScreenPoint(to + grip);
    DragToPixel(o, {s.x, s.y}, grip);
  }
  void ExpectInside(SceneObject* o) {
    Vec3 p = o->position();
    EXPECT_TRUE(room.Contains({p.x, p.y}))
        << o->Path() << " rests outside the room at " << p.x << ", " << p.y;
    eng::Bounds drawn;
    if (DrawnBounds(*o, drawn)) {
      EXPECT_GE(drawn.min.x, room.min.x - 1e-3f) << o->Path() << " sticks out of the room's left side";
      EXPECT_LE(drawn.max.x, room.max.x + 1e-3f) << o->Path() << " sticks out of the room's right side";
    }
    EXPECT_FALSE(ItemMover::stop);
  }
  float W() const { return static_cast<float>(eng::Engine::Get().screenWidth()); }
  float H() const { return static_cast<float>(eng::Engine::Get().screenHeight()); }
  eng::Bounds room;
};

TEST_F(RoomBoundsPlay, ACupCarriedOffTheLeftEdgeStaysInTheRoom) {
  Start("3.KitchenLiving");
  CameraAtEnd(true);
  SceneObject* cup = At("/Items/Cup");
  // Held by its right side and let go at the screen's edge: its middle goes past the wall, just
  // near enough to the floor to stand on it.
  DragToWorld(cup, {room.min.x - 0.05f, -3.5f, 0}, {0.1f, 0, 0});
  ExpectInside(cup);
}

TEST_F(RoomBoundsPlay, ACharacterCarriedOffEitherEdgeStaysInTheRoomWhole) {
  Start("3.KitchenLiving");
  SceneObject* boy = E().FindObject("Boy");
  for (bool left : {true, false}) {
    CameraAtEnd(left);
    DragToWorld(boy, {left ? room.min.x - 0.01f : room.max.x + 0.01f, -3.5f, 0}, {0, 1.0f, 0});
    ExpectInside(boy);
  }
}

TEST_F(RoomBoundsPlay, WhatAHandHoldsStaysInTheRoomWithItsCharacter) {
  Start("3.KitchenLiving");
  SceneObject* boy = E().FindObject("Boy");
  SceneObject* apple = At("/Items/Apple");
  Carry(apple, boy->Find("PlacingObjectForLeftHand")->position());
  Seconds(0.4f);
  ASSERT_EQ(boy->GetComponent<CharacterManager>()->HeldItem(0), apple);
  CameraAtEnd(false);
  DragToWorld(boy, {room.max.x - 0.2f, -3.5f, 0}, {0, 1.0f, 0});
  ExpectInside(boy);
  ExpectInside(apple);
}

TEST_F(RoomBoundsPlay, ClothesLetGoUnderTheRoomBesideTheOpenBarComeBackIn) {
  Start("4.BedRoom");
  Tap("/Main Camera/CharacterBar/BarCanvas/BarButton");
  Seconds(CharacterBarController::kMoveSeconds + 0.1f);
  // The open bar pulls the view below the room: the strip under it shows the bar.
  ASSERT_LT(eng::Camera::main()->ViewBounds().min.y, room.min.y);
  SceneObject* pyjamas = E().FindObject("BoyPyjamas");
  ASSERT_NE(pyjamas, nullptr);
  // At the left edge of the view, under the room (where a restless child once left them).
  DragToWorld(pyjamas, {eng::Camera::main()->ViewBounds().min.x + 0.01f, room.min.y - 0.36f, 0});
  ExpectInside(pyjamas);
}

TEST_F(RoomBoundsPlay, AnythingLeftOutsideTheRoomSlidesBackIn) {
  Start("3.KitchenLiving");
  // However it got there (a reset, a garment swapped off, a drop): a resting object outside.
  struct Case {
    const char* path;
    Vec3 at;
  } cases[] = {{"/Items/Cup", {-15.10f, -3.5f, 0}},
               {"/Items/Orange", {15.2f, -3.5f, 0}},
               {"/Items/Plate", {0, -5.07f, 0}}};
  std::vector<SceneObject*> moved;
  for (const Case& c : cases) {
    SceneObject* o = At(c.path);
    moved.push_back(o);
    o->SetParent(At("/Floor"), true);
    o->SetPosition(c.at);
    o->GetComponent<Interactable>()->ChildOfPAO = false;
  }
  Seconds(0.8f);
  for (SceneObject* o : moved) ExpectInside(o);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

}  // namespace
}  // namespace game
