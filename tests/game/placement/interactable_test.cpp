/*
 * Exercises Interactable on tiny scenes built object by object: how its sprites get their sorting
 * orders, how ResetMe brings it back or removes it, what it records at start, and how the lookup
 * by object answers. Tests build items with the PlayFixture helpers, call Interactable on them,
 * then check renderers, parent, position or lock. Where start-up state or a removal matters, a
 * frame has to run before the check. Two of the reset tests take the drag lock first, so that
 * ItemMover::stop shows whether the reset gave it back.
 */
#include "engine/tween/Tweens.h"
#include "tests/game/PlayFixture.h"

namespace game::test {
namespace {

class InteractableTest : public PlayFixture {};

// Keeps the sequence in which Renderers() returns the parts, so the expected vectors fix that
// sequence as well: the object's own sprite first, then the children as they were added.
std::vector<int> Orders(Interactable* it) {
  std::vector<int> out;
  for (auto* r : it->Renderers()) out.push_back(r->sortingOrder);
  return out;
}

TEST_F(InteractableTest, SortByGroundShiftsAllPartsKeepingTheirOffsets) {
  Interactable* cup = MakeItem("Cup", {0, 0, 0});
  cup->Renderers()[0]->sortingOrder = 0;
  AddSprite(Make("Handle", {}, cup->gameObject()), {0.2f, 0.2f}, 2);
  SceneObject* hidden = Make("Steam", {}, cup->gameObject());
  AddSprite(hidden, {0.2f, 0.2f}, 5);
  hidden->SetActive(false);  // inactive parts move with the object too
  // The lowest order moves to the given base and the rest keep their distance from it: 0, 2, 5
  // become 10, 12, 15.
  cup->ChangeMySortingOrderAccordingToGround(10, "Character_Layer");
  EXPECT_EQ(Orders(cup), (std::vector<int>{10, 12, 15}));
  for (auto* r : cup->Renderers()) EXPECT_EQ(r->sortingLayerName, "Character_Layer");
  EXPECT_EQ(cup->GetLowesetSortingOrder(), 10);
  EXPECT_EQ(cup->GetHighestSortingOrder(), 15);
}

TEST_F(InteractableTest, SortByPlaceLeavesTheDraggedObjectAlone) {
  Interactable* cup = MakeItem("Cup", {0, 0, 0}, {0.6f, 0.6f}, 3);
  SetInHand(cup->gameObject());
  cup->ChangeMySortingOrderAccordingToPlace(20, "Default");
  EXPECT_EQ(Orders(cup), (std::vector<int>{3}));
  // With the hand empty the same call takes effect, so the unchanged 3 above was due to the drag
  // alone.
  SetInHand(nullptr);
  cup->ChangeMySortingOrderAccordingToPlace(20, "Default");
  EXPECT_EQ(Orders(cup), (std::vector<int>{20}));
}

TEST_F(InteractableTest, TappingOrderIgnoresHiddenPartsAndNestedInteractables) {
  Interactable* box = MakeItem("Box", {0, 0, 0}, {1, 1}, 4);
  eng::SpriteRenderer* glow = AddSprite(Make("Glow", {}, box->gameObject()), {1, 1}, 50);
  glow->color.a = 0;
  // The toy's 40 lies above the lid's 6, so a result of 6 proves that sprites of a nested
  // interactable are not counted for the box.
  MakeItem("Toy", {0, 0, 0}, {0.3f, 0.3f}, 40, box->gameObject());
  AddSprite(Make("Lid", {}, box->gameObject()), {1, 1}, 6);
  EXPECT_EQ(box->GetHighestSortingOrderTapping(), 6);
  // Only the alpha changes here, so it alone decides whether the glow's 50 counts.
  glow->color.a = 1;
  EXPECT_EQ(box->GetHighestSortingOrderTapping(), 50);
}

TEST_F(InteractableTest, WorldSortingDrawsTheHigherStandingObjectBehind) {
  Interactable* front = MakeItem("Front", {0, -3.4f, 0}, {1, 1}, 0);
  AddSprite(Make("Part", {}, front->gameObject()), {0.5f, 0.5f}, 3);
  // The 1 by 1 boxes are 0.3 apart in x and 0.4 in y, so front and back overlap, while the far one
  // at x 8 touches neither.
  Interactable* back = MakeItem("Back", {0.3f, -3.0f, 0}, {1, 1}, 0);
  AddSprite(Make("Part", {}, back->gameObject()), {0.5f, 0.5f}, 2);
  Interactable* far = MakeItem("Far", {8, -3.0f, 0}, {1, 1}, 77);  // not touching: untouched
  Frames(1);
  front->ChangeMySortingOrderAccordingToWorld();
  // The scene minimum is 1: the rear object starts there, the front one above its highest order.
  EXPECT_EQ(Orders(back), (std::vector<int>{1, 3}));
  // The back object spans 1 to 3 after sorting, so the front one starts at 4 and its part, 3
  // higher, lands on 7.
  EXPECT_EQ(Orders(front), (std::vector<int>{4, 7}));
  EXPECT_EQ(Orders(far), (std::vector<int>{77}));
}

TEST_F(InteractableTest, ResetWithTakenStartPointSettlesOnTheNearestFreePoint) {
  PlacingObjectData* shelf = MakeArea("Shelf", {0, 2, 0}, {3, 0.5f}, 3);
  SceneObject* start = shelf->arrayOfPoints[0].get();
  Interactable* cup = MakeItem("Cup", start->position(), {0.6f, 0.6f}, 5, start);
  cup->ChildOfPAO = true;
  Accept(cup, shelf);
  // Start-up has to run while the cup is still on its point, because that is the place a reset
  // goes back to.
  Frames(1);
  // Carry the cup off, then let another object take its point.
  cup->gameObject()->SetParent(nullptr, true);
  cup->gameObject()->SetPosition({5, 0, 0});
  MakeItem("Mug", start->position(), {0.6f, 0.6f}, 5, start);
  SetDragLockFor(cup);
  cup->ResetMe();
  // Parent, position and lock are read only after this wait, whereas the basket's reset further
  // down is checked at once.
  Seconds(0.4f);
  EXPECT_EQ(cup->gameObject()->parent(), shelf->arrayOfPoints[1].get());
  EXPECT_NEAR(glm::distance(cup->gameObject()->position(), shelf->arrayOfPoints[1]->position()), 0, 1e-4);
  EXPECT_FALSE(ItemMover::stop);
}

TEST_F(InteractableTest, ResetOfAGeneratedObjectRemovesItAndUnlocksDragging) {
  Interactable* copy = MakeItem("Copy", {1, 1, 0});
  copy->deleteOnReset = true;
  // The Ref can still be asked after the object is gone; the raw pointer must not be used after
  // the reset.
  eng::Ref<SceneObject> ref(copy->gameObject());
  SetDragLockFor(copy);
  copy->ResetMe();
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(ItemMover::stop);
}

TEST_F(InteractableTest, ResetOfAContainerResetsTheInteractablesInside) {
  Interactable* basket = MakeItem("Basket", {-2, -3, 0}, {1.5f, 1}, 5);
  Interactable* apple = MakeItem("Apple", {-1.8f, -2.9f, 0}, {0.4f, 0.4f}, 6, basket->gameObject());
  Frames(1);
  apple->gameObject()->SetLocalPosition({0.9f, 0.9f, 0});
  basket->gameObject()->SetPosition({4, 1, 0});
  basket->ResetMe();
  EXPECT_NEAR(glm::distance(basket->gameObject()->position(), Vec3(-2, -3, 0)), 0, 1e-5);
  // The apple was made at (-1.8, -2.9) under a basket at (-2, -3), so its starting local offset is
  // (0.2, 0.1).
  EXPECT_NEAR(glm::distance(apple->gameObject()->localPosition(), Vec3(0.2f, 0.1f, 0)), 0, 1e-5);
}

TEST_F(InteractableTest, StartRecordsTheInitialStateAndMovesToTheInteractableLayer) {
  Interactable* cup = MakeItem("Cup", {1, 1, 0}, {0.6f, 0.6f}, 9);
  // Loop and volume are set before the first frame because start-up passes them on to the audio
  // source.
  cup->isLoopType = true;
  cup->ClipVolume = 0.3f;
  EXPECT_EQ(cup->gameObject()->layer, eng::Layers::NameToLayer("InteractableObject"));
  Frames(1);
  EXPECT_EQ(cup->initialSortingOrder(), 9);
  ASSERT_TRUE(cup->myAudioSource);
  EXPECT_TRUE(cup->myAudioSource->loop);
  EXPECT_FALSE(cup->myAudioSource->playOnAwake);
  EXPECT_FLOAT_EQ(cup->myAudioSource->volume, 0.3f);
}

// The by-object table answers as GetComponent does: objects with and without one, a copy, one
// destroyed (gone at once for the table, as for GetComponent), and one added later.
TEST_F(InteractableTest, TheTableByObjectAnswersAsGetComponent) {
  Interactable* cup = MakeItem("Cup", {0, 0, 0});
  SceneObject* plain = Make("Plain");
  EXPECT_EQ(Interactable::On(cup->gameObject()), cup);
  EXPECT_EQ(Interactable::On(plain), nullptr);
  EXPECT_EQ(Interactable::On(nullptr), nullptr);
  SceneObject* copy =
      eng::Engine::Get().Instantiate(*cup->gameObject(), eng::Vec3{1, 0, 0}, eng::Quat{1, 0, 0, 0});
  EXPECT_EQ(Interactable::On(copy), copy->GetComponent<Interactable>());
  EXPECT_NE(Interactable::On(copy), cup);
  auto* late = plain->AddComponent<Interactable>();
  EXPECT_EQ(Interactable::On(plain), late);
  // Only the component is destroyed; the object lives on, so the lookup must answer null for an
  // object that still exists.
  eng::Engine::Get().Destroy(late);
  EXPECT_EQ(Interactable::On(plain), nullptr);
  Frames(2);
  EXPECT_EQ(Interactable::On(plain), nullptr);
  EXPECT_EQ(Interactable::On(cup->gameObject()), cup);
}

}  // namespace
}  // namespace game::test
