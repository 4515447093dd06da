/*
 * Follows a released object to where it comes to rest: a free point of an accepting area, the area
 * itself, a ground strip, or its starting place. The fixture provides a three-point table that
 * accepts the cup, and a listener that records every arrival. Parent, lock, layer and arrival
 * event change at different moments, so many checks are made first in the middle of the move and
 * again after it. A test that shortens or lengthens a wait can therefore end up checking another
 * phase.
 */
#include "engine/tween/Tweens.h"
#include "tests/game/PlayFixture.h"

namespace game::test {
namespace {

class DropTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    table = MakeArea("Table", {0, 0, 0}, {3, 0.6f}, 3, 12);
    cup = MakeItem("Cup", {-6, -3.5f, 0});
    cup->isAlreadyOnGround = true;
    Accept(cup, table);
    // Records the point passed with each arrival, so an empty list means that the cup is still on
    // its way.
    table->OnObjectPlaced().Add([this](SceneObject* p) { placedAt.push_back(p); });
    Frames(2);
  }
  Vec3 Pos(Interactable* i) { return i->gameObject()->position(); }
  PlacingObjectData* table = nullptr;
  Interactable* cup = nullptr;
  std::vector<SceneObject*> placedAt;
};

TEST_F(DropTest, OntoTheNearestFreePointInAQuarterSecondHoldingTheLock) {
  MakeItem("Mug", {}, {0.6f, 0.6f}, 5, table->arrayOfPoints[1].get());  // the middle point is taken
  eng::test::TouchDownWorld(Pos(cup));
  Frames(1);
  ASSERT_EQ(ItemMover::selectedItem.get(), cup->gameObject());
  // The points are one apart, so x 0.4 is 0.4 from the middle one, 0.6 from the right and 1.4 from
  // the left. The nearest is taken, which leaves the right one.
  eng::test::TouchMoveWorld({0.4f, 0.1f, 0});  // nearer the right point (x = 1)
  Frames(1);
  eng::test::TouchUpWorld({0.4f, 0.1f, 0});
  Frames(1);
  Seconds(0.05f);  // the release wait; the drop has now begun
  EXPECT_TRUE(ItemMover::stop);
  // The cup is already a child of the point when the move begins, whereas the arrival event comes
  // only at the end.
  EXPECT_EQ(cup->gameObject()->parent(), table->arrayOfPoints[2].get());
  EXPECT_TRUE(placedAt.empty());
  // With the 0.05 s above this gives 0.32 s, enough for the quarter-second move and the frames
  // around it.
  Seconds(0.27f);
  ASSERT_EQ(placedAt.size(), 1u);
  EXPECT_EQ(placedAt[0], table->arrayOfPoints[2].get());
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_NEAR(glm::distance(Pos(cup), table->arrayOfPoints[2]->position()), 0, 1e-4);
  EXPECT_EQ(cup->Renderers()[0]->sortingOrder, 12);
  EXPECT_EQ(cup->Renderers()[0]->sortingLayerName, "Default");
  EXPECT_TRUE(cup->ChildOfPAO);
}

TEST_F(DropTest, FullAreaWithGroundUnderTheFingerLeavesItOnTheGround) {
  PlacingObjectData* low = MakeArea("LowShelf", {3, -3.5f, 0}, {1, 1}, 1);
  MakeItem("Mug", {}, {0.6f, 0.6f}, 5, low->arrayOfPoints[0].get());
  Accept(cup, low);
  // The shelf's single point holds the mug, and the release is level with the ground there, so the
  // cup stays exactly where it was let go.
  DragTo(Pos(cup), {3, -3.5f, 0});
  EXPECT_EQ(cup->gameObject()->parent(), nullptr);
  EXPECT_NEAR(Pos(cup).x, 3, 1e-4);
  EXPECT_NEAR(Pos(cup).y, -3.5f, 1e-4);
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_EQ(cup->Renderers()[0]->sortingLayerName, "Default");  // world sorting re-layered it
}

TEST_F(DropTest, AnAreaTheObjectDoesNotAcceptIsIgnored) {
  // Never passed to Accept, so the cup has no reason to settle here even though it is released
  // right at its centre.
  PlacingObjectData* other = MakeArea("Other", {4, 2, 0}, {2, 0.6f}, 2);
  (void)other;
  DragTo(Pos(cup), {4, 2, 0}, 1.0f);
  // Nothing accepted under or below: it falls to the nearest ground strip below.
  EXPECT_EQ(cup->gameObject()->parent(), nullptr);
  EXPECT_NEAR(Pos(cup).y, grounds[2]->position().y, 1e-4);
}

TEST_F(DropTest, MidAirAboveAnAreaSlidesDownToItsNearestFreePoint) {
  // The table reaches from x -1.5 to 1.5, so it lies below the release, and the left point at x -1
  // is only 0.1 away sideways. The short wait leaves the slide unfinished for the next two checks.
  DragTo(Pos(cup), {-0.9f, 3, 0}, 0.1f);
  EXPECT_EQ(cup->gameObject()->parent(), table->arrayOfPoints[0].get());
  EXPECT_TRUE(ItemMover::stop);
  Seconds(0.25f);
  EXPECT_NEAR(glm::distance(cup->gameObject()->localPosition(), Vec3(0, 0, 0)), 0, 1e-4);
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_EQ(placedAt.size(), 1u);
}

TEST_F(DropTest, MidAirWithOnlyGroundBelowFallsToTheStripsLine) {
  // x 6 is well outside the table, so only ground can be found below.
  DragTo(Pos(cup), {6, 3, 0}, 0.1f);
  EXPECT_TRUE(ItemMover::stop);  // held while falling
  Seconds(0.45f);
  // The ray meets every strip; the one whose own position is nearest wins (the top strip).
  EXPECT_NEAR(Pos(cup).y, grounds[2]->position().y, 1e-4);
  EXPECT_NEAR(Pos(cup).x, 6, 1e-4);
  EXPECT_FALSE(ItemMover::stop);
}

TEST_F(DropTest, OverEmptySkyWithNothingBelowItGoesBackToItsStart) {
  SceneObject* sky = Make("Sky");
  (void)sky;
  Vec3 start = Pos(cup);
  // The strips end short of the room's right side: nothing below there.
  for (SceneObject* g : grounds) g->SetPosition(g->position() + Vec3(-10, 0, 0));
  // Lets the shifted strips take effect before the drop looks for ground below x 12.
  Frames(1);
  DragTo(Pos(cup), {12, 3, 0}, 0.1f);
  EXPECT_NEAR(glm::distance(Pos(cup), start), 0, 1e-4);
  EXPECT_FALSE(ItemMover::stop);
}

TEST_F(DropTest, AResettingAreaShrinksTheObjectAndSendsItHome) {
  table->isTouchedObjectReset = true;
  Vec3 start = Pos(cup);
  DragTo(Pos(cup), {0, 0.1f, 0}, 0.1f);
  // Catches the cup while it is shrunk. After the next 0.2 s it has to be home and back at full
  // size.
  Seconds(0.15f);
  EXPECT_LT(cup->gameObject()->localScale().x, 0.5f);
  Seconds(0.2f);
  EXPECT_NEAR(glm::distance(Pos(cup), start), 0, 1e-4);
  EXPECT_NEAR(cup->gameObject()->localScale().x, 1, 1e-4);
  EXPECT_FALSE(ItemMover::stop);
}

TEST_F(DropTest, SetMeAfterPlacingKeepsTheDragLayerUntilArrival) {
  table->SetMeAfterPlacing = true;
  DragTo(Pos(cup), {0, 0.1f, 0}, 0.1f);
  EXPECT_EQ(cup->Renderers()[0]->sortingLayerName, "Drag_Layer");
  Seconds(0.25f);
  EXPECT_EQ(cup->Renderers()[0]->sortingLayerName, "Default");
  EXPECT_EQ(cup->Renderers()[0]->sortingOrder, 12);
}

TEST_F(DropTest, WithoutLookingDownItFallsPastAnAcceptedAreaBelow) {
  // The table accepts the cup and lies straight below the release at y 3, so this flag alone makes
  // it fall past to the ground.
  cup->isCheckDownwards = false;
  DragTo(Pos(cup), {0, 3, 0}, 0.7f);
  EXPECT_EQ(cup->gameObject()->parent(), nullptr);
  EXPECT_NEAR(Pos(cup).y, grounds[2]->position().y, 1e-4);
  // An accepted area under the finger still takes it.
  DragTo(Pos(cup), {0, 0.1f, 0}, 0.4f);
  EXPECT_TRUE(cup->ChildOfPAO);
}

TEST_F(DropTest, AnAreaWithoutPointsAdoptsTheObjectWhereItWasReleased) {
  // Zero points, so there is nothing to snap to. The release at (4.3, 1.05) is inside the plate,
  // which spans x 3.4 to 4.6 and y 0.8 to 1.2, and the cup becomes a child of the plate itself
  // with its x unchanged.
  PlacingObjectData* plate = MakeArea("Plate", {4, 1, 0}, {1.2f, 0.4f}, 0);
  Accept(cup, plate);
  DragTo(Pos(cup), {4.3f, 1.05f, 0}, 0.1f);
  EXPECT_EQ(cup->gameObject()->parent(), plate->gameObject());
  EXPECT_NEAR(Pos(cup).x, 4.3f, 1e-4);
  EXPECT_TRUE(cup->ChildOfPAO);
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_EQ(cup->lastInteractedWithObject.get(), plate->gameObject());
}

}  // namespace
}  // namespace game::test
