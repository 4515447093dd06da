// Play scripts on the things that open and close in the shipped scenes: cupboards, the fridge, the
// oven, the bunny's hutch, the curtains, the wardrobe and the toy box.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/CharacterBarController.h"
#include "game/containers/CellDoorHandler.h"
#include "game/containers/CurtainHandler.h"
#include "game/containers/ForBaking.h"
#include "game/containers/LockerObject.h"
#include "game/input/CameraController.h"
#include "game/placement/Interactable.h"
#include "game/placement/PlacingObjectData.h"
#include "tests/game/play/PlaySceneTest.h"

namespace game {
namespace {

using eng::SceneObject;
using eng::Vec3;

// Plays shipped scenes with simulated touches and checks door states, visibility and the parent
// each item ends up under. Each test starts a scene, moves the camera to the furniture, then taps,
// carries or tries to take objects looked up by path, with waits between for turning and settling.
// The steps of a test depend on their order, because each starts from the door state the one
// before left. TryToTake is a real press, so testing a shut door with it can also open that door.
class ContainersPlay : public PlaySceneTest {
 protected:
  /// Looks at world x (as a swipe would have left the camera).
  void LookAt(float x) {
    // Only x is replaced; y and z are kept, so the view moves sideways and nothing else changes.
    SceneObject* cam = eng::Camera::main()->gameObject();
    Vec3 p = cam->position();
    cam->SetPosition({x, p.y, p.z});
    Frames(1);
  }
  // Press and release fall in separate frames, so the game gets a frame with the finger down
  // before it lifts.
  void TapWorld(Vec3 at) {
    eng::test::TouchDownWorld(at);
    Frames(1);
    eng::test::TouchUpWorld(at);
    Frames(1);
  }
  static Vec3 Centre(eng::Bounds b) { return {b.center().x, b.center().y, 0}; }
  // The bounds are read at the moment of the call, so the same path can give another point once a
  // door has turned.
  Vec3 BoxCentre(const std::string& path) {
    return Centre(At(path)->GetComponent<eng::BoxCollider2D>()->bounds());
  }
  Vec3 PictureCentre(const std::string& path) {
    return Centre(At(path)->GetComponent<eng::SpriteRenderer>()->bounds());
  }
  /// A finger put down on `o` and carried away: true when it came along.
  bool TryToTake(SceneObject* o) {
    Vec3 from = o->position();
    eng::test::TouchDownWorld(from);
    Frames(1);
    // Read while the finger is still down; the drag and release that follow cannot change the
    // answer.
    bool taken = ItemMover::selectedItem.get() == o;
    eng::test::TouchMoveWorld(from + Vec3(0, -1.5f, 0));
    Frames(1);
    eng::test::TouchUpWorld(from + Vec3(0, -1.5f, 0));
    Frames(1);
    // A released item gets time to settle, so callers can check its parent straight away.
    Seconds(0.6f);
    return taken;
  }
  LockerObject* Locker(const std::string& path) { return At(path)->GetComponent<LockerObject>(); }
};

TEST_F(ContainersPlay, ACupPutInACupboardStaysThereWhileTheDoorIsShut) {
  Play("3.KitchenLiving", CharacterBarController::kMoveSeconds + 0.1f);
  LookAt(0);
  SceneObject* cup = At("/Items/Cup");
  LockerObject* door = Locker("/Kitchen/Counter/RightDoor");
  SceneObject* bottom = At("/Kitchen/Counter/RightInside/P2");

  TapWorld(BoxCentre("/Kitchen/Counter/RightDoor"));
  // The state changes with the tap itself, before the turn has run; the wait below is for the
  // turn.
  EXPECT_EQ(door->CurrentState(), lockerState::open);
  Seconds(LockerObject::kTurnSeconds + 0.1f);
  // Dropped 0.1 off the point in x and y, so the parent check shows the cup being drawn to P2 from
  // nearby.
  Carry(cup, bottom->position() + Vec3(0.1f, 0.1f, 0));
  Seconds(0.4f);
  ASSERT_EQ(cup->parent(), bottom) << "the cup settles on the cupboard's inner point";
  EXPECT_TRUE(cup->GetComponent<Interactable>()->ChildOfPAO);

  TapWorld(BoxCentre("/Kitchen/Counter/RightDoor") +
           Vec3(0, 0.6f, 0));  // the narrow open door, above the cup
  EXPECT_EQ(door->CurrentState(), lockerState::close);
  Seconds(LockerObject::kTurnSeconds + 0.1f);
  EXPECT_FALSE(TryToTake(cup)) << "the shut door keeps the cup in";
  EXPECT_EQ(cup->parent(), bottom);
  // That finger came down on the shut door, which opened for it; shut it again.
  EXPECT_EQ(door->CurrentState(), lockerState::open);
  // No extra 0.1 s is needed here: TryToTake has already let more than 0.6 s pass since the press
  // that opened the door.
  Seconds(LockerObject::kTurnSeconds);
  TapWorld(BoxCentre("/Kitchen/Counter/RightDoor") + Vec3(0, 0.6f, 0));
  Seconds(LockerObject::kTurnSeconds + 0.1f);

  // Nothing goes in while it is shut: the mug dropped on the door stays outside.
  SceneObject* mug = At("/Items/Mug");
  // P2 still holds the cup, so the mug is aimed at P1; otherwise the cup could be what keeps it
  // out.
  Carry(mug, At("/Kitchen/Counter/RightInside/P1")->position());
  Seconds(0.8f);
  // Tested against the whole inside, so landing on any of its points would fail, not just P1.
  EXPECT_FALSE(mug->IsChildOf(At("/Kitchen/Counter/RightInside")));
  // Dropping an item on the door leaves it shut, unlike a press on it.
  EXPECT_EQ(door->CurrentState(), lockerState::close);

  TapWorld(BoxCentre("/Kitchen/Counter/RightDoor"));
  Seconds(LockerObject::kTurnSeconds + 0.1f);
  Carry(cup, At("/Kitchen/Table/Area/P0")->position());
  Seconds(0.4f);
  EXPECT_EQ(cup->parent(), At("/Kitchen/Table/Area/P0")) << "open again, the cup comes out";
  // Both flags are static and so not tied to one object; a hold left on by the carries would show
  // here.
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_FALSE(CameraController::stop);
}

TEST_F(ContainersPlay, TheChickenFromTheFridgeIsBakedInTheShutOven) {
  Play("3.KitchenLiving", CharacterBarController::kMoveSeconds + 0.1f);
  LookAt(-8.5f);
  SceneObject* chicken = At("/Kitchen/Fridge/Inside/P1/RawChicken");
  EXPECT_FALSE(chicken->activeInHierarchy()) << "the shut fridge hides its food";
  TapWorld(PictureCentre("/Kitchen/Fridge/Closed"));
  Seconds(0.2f);
  ASSERT_TRUE(chicken->activeInHierarchy());

  // The door is aimed at through the picture that fits its state: Shut to open it, Open to close
  // it.
  TapWorld(PictureCentre("/Openings/Oven/Door/Shut"));
  LockerObject* ovenDoor = Locker("/Openings/Oven/Door");
  EXPECT_EQ(ovenDoor->CurrentState(), lockerState::open);
  Seconds(0.2f);
  SceneObject* rack = At("/Openings/Oven/Inside/P0");
  Carry(chicken, rack->position());
  Seconds(0.4f);
  ASSERT_EQ(chicken->parent(), rack);

  auto* oven = At("/Openings/Oven")->GetComponent<ForBaking>();
  // The same tap on the oven comes twice, first with the door open and then shut, so the door
  // alone decides whether baking starts.
  TapWorld(BoxCentre("/Openings/Oven"));
  EXPECT_FALSE(oven->baking()) << "an open oven does not bake";
  TapWorld(PictureCentre("/Openings/Oven/Door/Open"));
  EXPECT_EQ(ovenDoor->CurrentState(), lockerState::close);
  Frames(2);
  TapWorld(BoxCentre("/Openings/Oven"));
  EXPECT_TRUE(oven->baking());
  // Long enough for the whole bake. No tap follows, so the open door checked below was opened by
  // the oven itself.
  Seconds(4.2f);
  EXPECT_EQ(chicken->GetComponent<eng::SpriteRenderer>()->sprite->name, "art/kitchen/chicken_baked");
  EXPECT_EQ(ovenDoor->CurrentState(), lockerState::open);
  Seconds(0.2f);
  Carry(chicken, At("/Kitchen/Table/Area/P2")->position());
  Seconds(0.4f);
  EXPECT_EQ(chicken->parent(), At("/Kitchen/Table/Area/P2")) << "the roast comes out onto the table";
  EXPECT_FALSE(ItemMover::stop);
}

TEST_F(ContainersPlay, TheBunnyComesOutOnlyWhileItsGateIsOpen) {
  Play("3.KitchenLiving", CharacterBarController::kMoveSeconds + 0.1f);
  LookAt(9.3f);
  SceneObject* bunny = At("/Openings/Hutch/Inside/P0/Bunny");
  auto* cell = At("/Openings/Hutch")->GetComponent<CellDoorHandler>();
  EXPECT_TRUE(At("/Openings/Hutch/RedLight")->activeSelf());
  // The shut gate lies over the bunny: a finger there opens the gate and the bunny stays pinned.
  EXPECT_FALSE(TryToTake(bunny));
  EXPECT_EQ(bunny->parent(), At("/Openings/Hutch/Inside/P0"));
  // TryToTake's own wait has covered the slide, so this means the gate has finished moving; the
  // green light confirms that it opened.
  EXPECT_FALSE(cell->sliding());
  EXPECT_TRUE(At("/Openings/Hutch/GreenLight")->activeSelf());
  Carry(bunny, At("/Living/Sofa/Seats")->position() + Vec3(-0.55f, 0, 0));
  Seconds(0.4f);
  EXPECT_EQ(bunny->parent(), At("/Living/Sofa/Seats/P1"));
  // The bunny goes back in so that the last press tests a shut gate with the bunny behind it.
  Carry(bunny, At("/Openings/Hutch/Inside/P0")->position());
  Seconds(0.4f);
  EXPECT_EQ(bunny->parent(), At("/Openings/Hutch/Inside/P0"));
  TapWorld(BoxCentre("/Openings/Hutch/OpenLock"));
  EXPECT_TRUE(cell->sliding());
  Seconds(CellDoorHandler::kSlideSeconds + 0.1f);
  EXPECT_TRUE(At("/Openings/Hutch/RedLight")->activeSelf());
  EXPECT_FALSE(TryToTake(bunny));
}

TEST_F(ContainersPlay, BedroomCurtainsWardrobeAndToyBoxOpenAndLock) {
  Play("4.BedRoom", CharacterBarController::kMoveSeconds + 0.1f);
  LookAt(-1.1f);
  SceneObject* plant = At("/Bedroom/Window/SillLeft/P0/Plant");
  auto* curtain = At("/Bedroom/Window/LeftCurtain")->GetComponent<CurtainHandler>();
  // A finger on the drawn curtain draws it back; the plant behind it was locked at that moment.
  EXPECT_FALSE(TryToTake(plant)) << "the drawn curtain keeps the sill locked";
  EXPECT_EQ(curtain->CurrentState(), curtainState::open);
  Seconds(0.7f);
  EXPECT_TRUE(TryToTake(plant));

  LookAt(4.2f);
  SceneObject* teddy = At("/Bedroom/Wardrobe/LeftHalf/P0/Teddy");
  EXPECT_FALSE(TryToTake(teddy));  // the finger opened the door; the teddy comes once it has turned
  EXPECT_EQ(Locker("/Bedroom/Wardrobe/LeftDoor")->CurrentState(), lockerState::open);
  // Comes on top of the wait inside TryToTake, so the door has surely finished turning before the
  // second try.
  Seconds(LockerObject::kTurnSeconds);
  EXPECT_TRUE(TryToTake(teddy));

  LookAt(6.1f);
  SceneObject* ball = At("/Bedroom/ToyBox/Inside/P0/Ball");
  EXPECT_FALSE(ball->activeInHierarchy()) << "the shut toy box hides its toys";
  TapWorld(PictureCentre("/Bedroom/ToyBox/Shut"));
  Seconds(0.2f);
  EXPECT_TRUE(ball->activeInHierarchy());
  EXPECT_TRUE(TryToTake(ball));
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_FALSE(CameraController::stop);
  // Catches problems that were only logged while the checks above still passed, and prints the
  // last log line.
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
}

}  // namespace
}  // namespace game
