// A garment behaves in a wardrobe like a cup in a cupboard: it settles on the inner point of the
// open wardrobe, and the shut door pins it and takes nothing else.
#include "game/containers/LockerObject.h"
#include "tests/game/characters/cloth_fixture.h"

namespace game::test {
namespace {

class GarmentInLockerTest : public ClothFixture {
 protected:
  void SetUp() override {
    ClothFixture::SetUp();
    shelf = MakeArea("WardrobeShelf", {0, 1, 0}, {2, 1}, 2, 20);
    SceneObject* door = Make("WardrobeDoor", {-1, 1, 0});
    AddBox(door, {2, 1.2f})->offset = Vec2(1, 0);
    locker = door->AddComponent<LockerObject>();
    locker->rotationAngleY = 70;
    locker->arrayOfAreaUnderConsidration.emplace_back(Obj(shelf)->GetComponent<eng::Collider2D>());
    dress = MakeCloth("Dress", {5, -3.5f, 0}, ClothAttacherObjects::kDressTag, 0);
    shoes = MakeCloth("Shoes", {6.5f, -3.5f, 0}, ClothAttacherObjects::kShoesTag, 0);
    for (ClothAttacherObjects* c : {dress, shoes})
      c->arrayOfAreasToCollideWith.emplace_back(Obj(shelf)->GetComponent<eng::Collider2D>());
    Frames(2);
  }
  PlacingObjectData* shelf = nullptr;
  LockerObject* locker = nullptr;
  ClothAttacherObjects* dress = nullptr;
  ClothAttacherObjects* shoes = nullptr;
};

TEST_F(GarmentInLockerTest, SettlesInTheOpenWardrobeAndIsPinnedOnceItIsShut) {
  locker->CurrentState(lockerState::open);
  Seconds(LockerObject::kTurnSeconds + 0.05f);
  DragTo(Pos(dress), shelf->arrayOfPoints[1]->position());
  ASSERT_EQ(Obj(dress)->parent(), shelf->arrayOfPoints[1].get());
  locker->CurrentState(lockerState::close);
  Seconds(LockerObject::kTurnSeconds + 0.05f);
  EXPECT_FALSE(dress->isAllowToDrag);
  // The finger on the pinned garment takes nothing (it opens the door it lies behind, though).
  eng::test::TouchDownWorld(Pos(dress));
  Frames(1);
  EXPECT_NE(ItemMover::selectedItem.get(), Obj(dress));
  eng::test::TouchUpWorld(Pos(dress));
  Frames(1);
  locker->CurrentState(lockerState::close);
  Seconds(LockerObject::kTurnSeconds + 0.05f);
  // The shoes dropped on the shut wardrobe stay outside.
  DragTo(Pos(shoes), shelf->arrayOfPoints[0]->position());
  EXPECT_NE(Obj(shoes)->parent(), shelf->arrayOfPoints[0].get());
  EXPECT_FALSE(shoes->ChildOfPAO);
  EXPECT_FALSE(ItemMover::stop);
}

}  // namespace
}  // namespace game::test
