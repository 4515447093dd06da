// The open bar under a finger: scrolling, making room under a dragged character, parking it, a
// full bar, and what a parked character lets go of.
#include "engine/tween/Tweens.h"
#include "game/common/GameManager.h"
#include "tests/game/characters/bar_fixture.h"

namespace game::test {
namespace {

class BarTouchTest : public BarFixture {
 protected:
  /// Five standing points; `taken` says which hold a character (named "C<i>").
  void Build(const std::vector<bool>& taken) {
    BuildBar(static_cast<int>(taken.size()));
    for (size_t i = 0; i < taken.size(); ++i)
      if (taken[i]) parked.push_back(MakeCharacter("C" + std::to_string(i), {}, Point(i))->gameObject());
    walker = MakeCharacter("Walker", {6, -3.5f, 0});
    Frames(1);
    Seconds(CharacterBarController::kMoveSeconds + 0.05f);
    Open();
  }
  /// Finger down on the walker, carried to `to` in a few steps (held there).
  void Carry(Vec3 to) {
    Vec3 from = walker->gameObject()->position();
    eng::test::TouchDownWorld(from);
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
      eng::test::TouchMoveWorld(from + (to - from) * (i / 4.0f));
      Frames(1);
    }
  }
  void Lift(Vec3 at) {
    eng::test::TouchUpWorld(at);
    Frames(1);
  }
  std::vector<SceneObject*> parked;
  CharacterManager* walker = nullptr;
};

TEST_F(BarTouchTest, ScrollFollowsTheFingerWithinTheLimits) {
  Build({true, false, false});
  struct Case {
    float startX;
    float dx;
    float expected;
  };
  const float lim = bar->maximumX();
  ASSERT_GT(lim, 1);
  // Starts on empty ends of the strip; the last two run into the limits.
  for (Case c : {Case{-7, 2, 2}, Case{-7, 14, lim}, Case{7, -14, -lim}}) {
    barObj->SetLocalPosition({0, barObj->localPosition().y, 10});
    Vec3 start{c.startX, CameraY() - 4, 0};
    ASSERT_TRUE(bar->BarBounds().Contains({start.x, start.y}));
    eng::test::TouchDownWorld(start);
    Frames(1);
    EXPECT_TRUE(CameraController::stop);
    eng::test::TouchMoveWorld(start + Vec3(c.dx * 0.5f, 0, 0));
    Frames(1);
    eng::test::TouchMoveWorld(start + Vec3(c.dx, 0, 0));
    Frames(1);
    float x = barObj->localPosition().x;
    eng::test::TouchMoveWorld(start + Vec3(c.dx, 3, 0));  // a finger that leaves the strip stops moving it
    Frames(1);
    EXPECT_FLOAT_EQ(barObj->localPosition().x, x);
    eng::test::TouchUpWorld(start);
    Frames(1);
    EXPECT_NEAR(x, c.expected, 1e-3) << c.dx;
    EXPECT_FALSE(CameraController::stop);
    EXPECT_NEAR(CameraY(), -kBarHeight, 1e-4);
    EXPECT_NEAR(camera->position().x, 0, 1e-4);  // the camera did not scroll meanwhile
  }
}

TEST_F(BarTouchTest, ASwipeThatStartsAboveTheBarDoesNotScrollIt) {
  Build({true, false});
  Vec3 start{-7, CameraY(), 0};
  eng::test::TouchDownWorld(start);
  Frames(1);
  eng::test::TouchMoveWorld({-7, CameraY() - 4, 0});
  Frames(1);
  eng::test::TouchMoveWorld({-3, CameraY() - 4, 0});
  Frames(1);
  eng::test::TouchUpWorld({-3, CameraY() - 4, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(barObj->localPosition().x, 0);
}

// Room is made at the point under the dragged character: the characters between it and the free
// point move one place towards the free point.
struct RoomCase {
  std::vector<bool> taken;
  size_t over;
  std::vector<std::string> after;  // who stands where once room is made ("" for free)
};

class BarRoomTest : public BarTouchTest, public ::testing::WithParamInterface<RoomCase> {};

std::string Who(SceneObject* o) { return o ? o->name : ""; }

TEST_P(BarRoomTest, CharactersShiftTowardsTheFreePointAndTheDropParksThere) {
  const RoomCase& rc = GetParam();
  Build(rc.taken);
  Carry(PointPos(rc.over) + Vec3(0.1f, 0.05f, 0));
  for (size_t i = 0; i < rc.after.size(); ++i) EXPECT_EQ(Who(On(i)), rc.after[i]) << "point " << i;
  // The moved ones slide onto their new points.
  for (size_t i = 0; i < rc.after.size(); ++i)
    if (On(i) && rc.taken[i] && Who(On(i)) != "C" + std::to_string(i)) {
      EXPECT_GT(std::abs(On(i)->localPosition().x), 0.5f);
      EXPECT_TRUE(eng::Tweens::IsTweening(On(i)));
    }
  Seconds(CharacterBarController::kShiftSeconds + 0.02f);
  for (size_t i = 0; i < rc.after.size(); ++i) {
    if (On(i)) {
      EXPECT_NEAR(On(i)->localPosition().x, 0, 1e-4);
    }
  }

  Lift(PointPos(rc.over));
  EXPECT_EQ(On(rc.over), walker->gameObject());
  EXPECT_FALSE(ItemMover::selectedItem);
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_TRUE(walker->isInCharacterBar);
  EXPECT_NEAR(walker->gameObject()->localScale().x, bar->CharacterScalingUpFactor, 1e-4);
  EXPECT_NEAR(glm::length(walker->gameObject()->localPosition()), 0, 1e-4);
  for (auto* r : walker->Renderers()) {
    if (r->gameObject()->activeInHierarchy()) {
      EXPECT_EQ(r->sortingLayerName, names::kCharacterSortingLayer);
    }
  }
  Seconds(0.3f);  // the drag controller's own drop does not take it away again
  EXPECT_EQ(On(rc.over), walker->gameObject());
  EXPECT_TRUE(walker->gameObject()->GetComponent<eng::Collider2D>()->enabled());
  EXPECT_FALSE(walker->Hand(0)->GetComponent<eng::Collider2D>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Shifts, BarRoomTest,
    ::testing::Values(RoomCase{{true, true, true, false, true}, 0, {"", "C0", "C1", "C2", "C4"}},
                      RoomCase{{true, false, true, true, true}, 4, {"C0", "C2", "C3", "C4", ""}},
                      RoomCase{{true, false, true}, 1, {"C0", "", "C2"}}));

TEST_F(BarTouchTest, AFullBarSendsTheCharacterBackWhereItsDragBegan) {
  Build({true, true, true});
  Vec3 start = walker->gameObject()->position();
  Carry(PointPos(1));
  EXPECT_EQ(Who(On(0)), "C0");  // nowhere to make room
  Lift(PointPos(1));
  Seconds(0.6f);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Who(On(i)), "C" + std::to_string(i));
  EXPECT_FALSE(walker->isInCharacterBar);
  EXPECT_NEAR(walker->gameObject()->position().x, start.x, 1e-3);
  EXPECT_NEAR(walker->gameObject()->position().y, start.y, 1e-3);
  EXPECT_FALSE(ItemMover::stop);
}

TEST_F(BarTouchTest, ACharacterTakenOutLeavesTheOthersInPlace) {
  Build({true, true, true});
  SceneObject* c1 = On(1);
  eng::test::TouchDownWorld(c1->position() + Vec3(0, 0.3f, 0));
  Frames(1);
  ASSERT_EQ(ItemMover::selectedItem.get(), c1);
  // Straight up out of the strip, then across the room: nothing is passed on the way.
  Vec3 floor{3, -3.5f, 0};
  for (Vec3 to : {Vec3(c1->position().x, -3.5f, 0), Vec3(0, -3.5f, 0), floor}) {
    eng::test::TouchMoveWorld(to);
    Frames(1);
  }
  Lift(floor);
  Seconds(0.7f);
  EXPECT_EQ(Who(On(0)), "C0");
  EXPECT_EQ(On(1), nullptr);
  EXPECT_EQ(Who(On(2)), "C2");
  EXPECT_FALSE(c1->IsChildOf(barObj));
  EXPECT_FALSE(c1->GetComponent<CharacterManager>()->isInCharacterBar);
}

TEST_F(BarTouchTest, DraggingAlongTheStripPassesTheOthersOnTowardsTheFreePoint) {
  Build({true, true, true});
  SceneObject* c0 = On(0);
  eng::test::TouchDownWorld(c0->position() + Vec3(0, 0.3f, 0));
  Frames(1);
  ASSERT_EQ(ItemMover::selectedItem.get(), c0);
  eng::test::TouchMoveWorld(PointPos(2) + Vec3(0, 0.3f, 0));
  Frames(1);
  EXPECT_EQ(Who(On(0)), "C1");
  EXPECT_EQ(Who(On(1)), "C2");
  EXPECT_EQ(On(2), nullptr);
  Lift(PointPos(2) + Vec3(0, 0.3f, 0));
  EXPECT_EQ(On(2), c0);
}

TEST_F(BarTouchTest, ParkingSendsHeldAndWornItemsHome) {
  Build({true, false});
  // An apple that belongs on a table, now in the walker's right hand; a hat from a shelf on a
  // head area.
  PlacingObjectData* table = MakeArea("Table", {-4, 1, 0}, {2, 0.5f}, 1);
  Interactable* apple = MakeItem("Apple", {}, {0.3f, 0.3f}, 5, table->arrayOfPoints[0].get());
  apple->gameObject()->SetLocalPosition({0, 0, 0});
  PlacingObjectData* shelf = MakeArea("Shelf", {4, 1, 0}, {2, 0.5f}, 1);
  Interactable* hat = MakeItem("Hat", {}, {0.4f, 0.2f}, 5, shelf->arrayOfPoints[0].get());
  hat->gameObject()->SetLocalPosition({0, 0, 0});
  SceneObject* head = Make("Head", {}, walker->gameObject());
  head->SetLocalPosition({0, 1.5f, 0});
  AddBox(head, {0.5f, 0.3f}, true);
  auto* headArea = head->AddComponent<PlacingObjectData>();
  headArea->arrayOfPoints.emplace_back(Make("Point", {}, head));
  Frames(1);
  apple->gameObject()->SetParent(walker->Hand(1)->GetChild(0), false);
  hat->gameObject()->SetParent(headArea->arrayOfPoints[0].get(), false);

  Carry(PointPos(1));
  Lift(PointPos(1));
  ASSERT_EQ(On(1), walker->gameObject());
  EXPECT_EQ(apple->gameObject()->parent(), table->arrayOfPoints[0].get());
  EXPECT_EQ(hat->gameObject()->parent(), shelf->arrayOfPoints[0].get());
  EXPECT_EQ(walker->HeldItem(1), nullptr);
}

TEST_F(BarTouchTest, TheToggleWhileACharacterIsHeldOverTheBarParksItThenCloses) {
  Build({true, false});
  Carry(PointPos(1));
  bar->PanelButtonFunction();  // a second finger on the toggle
  EXPECT_EQ(On(1), walker->gameObject());
  Seconds(CharacterBarController::kMoveSeconds + 0.05f);
  Lift(PointPos(1));
  Seconds(0.3f);
  EXPECT_FALSE(bar->isCharacterPanelOpen);
  EXPECT_EQ(On(1), walker->gameObject());
  EXPECT_NEAR(walker->gameObject()->localScale().x, bar->CharacterScalingDownFactor, 1e-4);
  EXPECT_FALSE(walker->isAllowToDrag);
}

TEST_F(BarTouchTest, TouchesAreIgnoredWhileTheScreenIsOwned) {
  Build({true, false});
  GameManager::Instance().ForUI = true;
  Vec3 start{-7, CameraY() - 4, 0};
  eng::test::TouchDownWorld(start);
  Frames(1);
  eng::test::TouchMoveWorld(start + Vec3(3, 0, 0));
  Frames(1);
  EXPECT_FLOAT_EQ(barObj->localPosition().x, 0);
  EXPECT_FALSE(CameraController::stop);
  eng::test::TouchUpWorld(start);
  Frames(1);
  GameManager::Instance().ForUI = false;
}

// The free point nearest to an object, or -1 when every point is taken.
struct NearestCase {
  std::vector<bool> taken;
  float x;  // world x of the object, at the points' height
  int expected;
};

class BarNearestTest : public BarFixture, public ::testing::WithParamInterface<NearestCase> {};

TEST_P(BarNearestTest, OnlyFreePointsCount) {
  const NearestCase& nc = GetParam();
  BuildBar(static_cast<int>(nc.taken.size()));
  for (size_t i = 0; i < nc.taken.size(); ++i)
    if (nc.taken[i]) MakeCharacter("C" + std::to_string(i), {}, Point(i));
  Frames(1);
  SceneObject* probe = Make("Probe", {nc.x, nc.taken.empty() ? 0 : PointPos(0).y, 0});
  EXPECT_EQ(bar->FindTheNearestChild_WithoutParent(probe), nc.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Points, BarNearestTest,
    ::testing::Values(NearestCase{{false, false, false}, -1.2f, 1},
                      NearestCase{{false, false, false}, -3.0f, 0},  // a tie keeps the first
                      NearestCase{{false, true, false}, -2.0f, 0}, NearestCase{{true, true, true}, 0, -1},
                      NearestCase{{}, 0, -1}, NearestCase{{false, true}, 300, 0}));  // far but free

}  // namespace
}  // namespace game::test
