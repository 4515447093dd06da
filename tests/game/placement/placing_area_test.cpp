/*
 * Exercises placing areas on scenes built in code: the sorting order and layer for placed objects,
 * children collected as points, and the clip a character plays as a point fills and empties. A
 * test builds objects with the fixture's helpers, sets fields on the area or companion, then runs
 * frames or drags an item and reads the outcome. Where a point's children are changed directly, a
 * frame runs before the clip is checked.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "game/placement/PlacingObjectDataEventHandler.h"
#include "tests/game/PlayFixture.h"

namespace game::test {
namespace {

// Builds a one-second looping clip in memory, with no asset file behind it. The name goes on both
// the clip and its reference, and the tests tell which clip is playing by that name.
eng::AssetRef<eng::AnimationClip> Clip(const std::string& name) {
  auto c = std::make_shared<eng::AnimationClip>();
  c->name = name;
  c->length = 1;
  c->loop = true;
  return eng::AssetRef<eng::AnimationClip>(c, name);
}

class PlacingAreaTest : public PlayFixture {};

TEST_F(PlacingAreaTest, OrderFollowsTheReferenceRendererUnlessManual) {
  PlacingObjectData* area = MakeArea("Shelf", {0, 2, 0}, {3, 0.5f}, 2, 3);
  SceneObject* wood = Make("Wood", {0, 2, 0});
  eng::SpriteRenderer* ref = AddSprite(wood, {3, 0.4f}, 7, "Character_Layer");
  area->objectForReference_SP = ref;
  area->isManualMode = true;
  EXPECT_EQ(area->getSortingOrderToPlace(), 3);
  // Manual mode answered with the area's own order, 3; from here the answer is the reference
  // sprite's 7 + 1 = 8.
  area->isManualMode = false;
  EXPECT_EQ(area->getSortingOrderToPlace(), 8);
  EXPECT_EQ(area->getSortingLayerNameToPlace(), "Character_Layer");
}

TEST_F(PlacingAreaTest, PlacedObjectsTakeTheReferenceOrderPlusOne) {
  PlacingObjectData* area = MakeArea("Shelf", {0, 2, 0}, {3, 0.5f}, 2, 3);
  area->isManualMode = false;
  area->objectForReference_SP = AddSprite(Make("Wood", {0, 2, 0}), {3, 0.4f}, 7);
  Interactable* cup = MakeItem("Cup", {-5, -3.5f, 0}, {0.6f, 0.6f}, 0);
  // The handle sits two orders above the cup's 0. Placing shifts the whole item and keeps that
  // gap, so 0 and 2 become 8 and 10.
  AddSprite(Make("Handle", {}, cup->gameObject()), {0.2f, 0.2f}, 2);
  Accept(cup, area);
  Frames(1);
  DragTo(cup->gameObject()->position(), {-0.7f, 2, 0});
  EXPECT_EQ(cup->GetLowesetSortingOrder(), 8);
  EXPECT_EQ(cup->GetHighestSortingOrder(), 10);
}

TEST_F(PlacingAreaTest, AutoGetCollectsChildrenAsPointsWhenEnabled) {
  SceneObject* a = Make("Auto", {0, 2, 0});
  AddBox(a, {2, 0.5f}, true);
  Make("P0", {}, a);
  Make("P1", {}, a);
  auto* area = a->AddComponent<PlacingObjectData>();
  area->isAutoGet = true;
  // The flag is set after the component was added, so switching it off and on makes enabling
  // happen again with the flag in place.
  area->SetEnabled(false);
  area->SetEnabled(true);
  ASSERT_EQ(area->arrayOfPoints.size(), 2u);
  EXPECT_EQ(area->arrayOfPoints[1]->name, "P1");
  Frames(1);
  EXPECT_TRUE(area->myCollider2D->isTrigger);
}

TEST_F(PlacingAreaTest, InstrumentCompanionDrivesTheCharacterByInstrumentName) {
  SceneObject* kid = Make("Kid", {3, -3, 0});
  auto* anim = kid->AddComponent<eng::AnimationPlayer>();
  anim->clips = {Clip("Idle"), Clip("Ideal Position"), Clip("PlayGuitar"), Clip("PlayBaja")};
  SceneObject* spot = Make("InstrumentSpot", {3, -2, 0});
  SceneObject* point = Make("Point", {}, spot);
  auto* companion = spot->AddComponent<PlacingObjectDataEventHandler>();
  companion->character = kid;
  Frames(2);
  EXPECT_EQ(anim->currentClipName(), "Idle");  // an empty point at start requests nothing

  SceneObject* guitar = Make("Guitar", {}, point);
  Frames(1);
  EXPECT_EQ(anim->currentClipName(), "PlayGuitar");
  guitar->SetParent(nullptr);
  Frames(1);
  EXPECT_EQ(anim->currentClipName(), "Ideal Position");
  // A child that is no known instrument leaves the resting clip playing, although the point is now
  // occupied.
  Make("Spoon", {}, point);
  Frames(1);
  EXPECT_EQ(anim->currentClipName(), "Ideal Position");
  EXPECT_TRUE(companion->checkState());
}

TEST_F(PlacingAreaTest, EmptyingTheFirstPointRestoresTheParentsFirstClipOnce) {
  SceneObject* kid = Make("Kid", {0, -3, 0});
  auto* anim = kid->AddComponent<eng::AnimationPlayer>();
  anim->clips = {Clip("Idle"), Clip("Hold")};
  SceneObject* hand = Make("Hand", {0.5f, -2.5f, 0}, kid);
  AddBox(hand, {0.5f, 0.5f}, true);
  auto* area = hand->AddComponent<PlacingObjectData>();
  SceneObject* p = Make("P", {}, hand);
  area->arrayOfPoints = {p};
  area->UseAnimattorOfParent = true;
  area->MyParent = anim;
  area->clipToPlay = Clip("Hold");
  Interactable* apple = MakeItem("Apple", {-4, -3.5f, 0}, {0.4f, 0.4f});
  Accept(apple, area);
  Frames(1);
  DragTo(apple->gameObject()->position(), {0.5f, -2.5f, 0});
  EXPECT_EQ(anim->currentClipName(), "Hold");
  EXPECT_FALSE(area->ForOnceTimeCalling);
  // Dropping the apple may have logged lines too; clearing them makes the count below cover only
  // the removal.
  eng::Log::Clear();
  DragTo(apple->gameObject()->position(), {-4, -3.5f, 0});
  EXPECT_EQ(anim->currentClipName(), "Idle");
  EXPECT_EQ(eng::Log::Count("Calling From Placing Area"), 1);
}

}  // namespace
}  // namespace game::test
