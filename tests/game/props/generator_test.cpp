// Dispensers: the stock order (infinite and finite), the generator's own children after a finite
// stock, the release straight into the finger, and the guards.
#include <gtest/gtest.h>

#include <vector>

#include "game/props/ObjectGenerator.h"
#include "tests/game/props/PropsFixture.h"

namespace game::test {
namespace {

// Each test builds its basket with MakeGenerator and then taps at `basket`. `items` holds the
// stock in release order and `stacked` the basket's own children, so tests name an object by its
// index. Both lists are only appended to, so a second call in one test would hand the new basket
// the first stock as well.
class GeneratorTest : public PropsFixture {
 protected:
  /// A basket at (4, -1) with `stock` hidden fruit held in a store beside it, a release point at
  /// (4, -3) above the floor, and `children` objects of its own after a base child.
  ObjectGenerator* MakeGenerator(int stock, bool infinite, bool pick, int children = 0) {
    // The stock hangs under its own object, not the basket, because a finite generator also
    // releases the basket's children.
    SceneObject* store = Make("Store", {8, 3, 0});
    for (int i = 0; i < stock; ++i)
      items.push_back(MakeItem("Fruit" + std::to_string(i), {8.0f + i, 3, 0}, {0.6f, 0.6f}, 5, store));
    SceneObject* g = Make("Basket", {4, -1, 0});
    AddSprite(g, {1.2f, 1.0f}, 4);
    AddBox(g, {1.2f, 1.0f});
    // The base takes child index 0 and is never released, so the first stacked fruit is child 1.
    Make("Base", {}, g)->SetLocalPosition({0, 0, 0});
    for (int i = 0; i < children; ++i) {
      Interactable* c = MakeItem("Stacked" + std::to_string(i), {4, -0.6f + 0.3f * i, 0}, {0.6f, 0.6f}, 6, g);
      // Dragging starts switched off so that a test can see the release switch it on.
      c->isAllowToDrag = false;
      stacked.push_back(c);
    }
    auto* gen = g->AddComponent<ObjectGenerator>();
    // The holding list follows the order of `items`; the expected indices rely on that.
    for (Interactable* it : items) gen->arrayOfObjectsHolding.emplace_back(it->gameObject());
    gen->isObjectToHideAutoAtStart = true;
    gen->isGenerateInfinite = infinite;
    gen->isObjectPickWhenClick = pick;
    gen->tappingSound = TestClip("pop");
    gen->instantiationPoint = Make("Drop", {5.5f, -3.2f, 0});
    // The stock is pinned and hidden during these frames, so tests may check it as soon as this
    // returns.
    Frames(2);
    return gen;
  }

  const Vec3 basket{4, -1, 0};
  std::vector<Interactable*> items, stacked;
};

TEST_F(GeneratorTest, AtStartTheStockIsPinnedAndHidden) {
  MakeGenerator(3, true, false);
  for (Interactable* it : items) {
    EXPECT_FALSE(it->gameObject()->activeSelf());
    EXPECT_FALSE(it->isAllowToDrag);
  }
}

TEST_F(GeneratorTest, AnInfiniteStockOfThreeReleasesInOrderAndStartsOver) {
  ObjectGenerator* gen = MakeGenerator(3, true, false);
  // After index 2 the stock begins again, so taps four and five bring out fruits 0 and 1.
  const int expected[] = {0, 1, 2, 0, 1};
  for (int k = 0; k < 5; ++k) {
    Tap(basket);
    Seconds(0.7f);  // it falls to the floor
    SceneObject* o = items[static_cast<size_t>(expected[k])]->gameObject();
    EXPECT_TRUE(o->activeSelf()) << "tap " << k;
    EXPECT_TRUE(items[static_cast<size_t>(expected[k])]->isAllowToDrag);
    EXPECT_EQ(o->parent(), nullptr);
    EXPECT_NEAR(o->position().x, 5.5f, 1e-3f) << "released at the point, then it settles where it stands";
    EXPECT_NEAR(o->position().y, -3.2f, 1e-3f) << "on the floor strip there";
    // The index stands one past the last release: it is 3 after the third tap, and the return to
    // the start comes with the next tap.
    EXPECT_EQ(gen->currentIndexToActive, expected[k] + 1);
  }
  EXPECT_FALSE(ItemMover::stop);
}

TEST_F(GeneratorTest, AFiniteStockGoesOnWithItsOwnChildrenUntilOneIsLeft) {
  ObjectGenerator* gen = MakeGenerator(2, false, false, 2);
  SceneObject* g = gen->gameObject();
  std::vector<SceneObject*> released;
  for (int k = 0; k < 4; ++k) {
    // The next object is looked up before the tap, since the release takes it out of the basket.
    // Once stacked fruit 0 has left at k = 2, fruit 1 moves up to child 1 for k = 3.
    SceneObject* next = k < 2 ? items[static_cast<size_t>(k)]->gameObject() : g->GetChild(1);
    Tap(basket);
    Seconds(0.7f);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_FALSE(next->IsChildOf(g)) << "tap " << k;
    EXPECT_TRUE(next->GetComponent<Interactable>()->isAllowToDrag);
    released.push_back(next);
  }
  EXPECT_EQ(released[2], stacked[0]->gameObject());
  EXPECT_EQ(released[3], stacked[1]->gameObject());
  ASSERT_EQ(g->childCount(), 1u);

  // Used up: a tap only answers with its sound and holds the camera.
  Press(basket);
  EXPECT_TRUE(sound->effectSource->isPlaying());
  EXPECT_TRUE(CameraController::stop);
  Lift(basket);
  EXPECT_FALSE(CameraController::stop);
  EXPECT_EQ(g->childCount(), 1u);
  for (SceneObject* o : released) EXPECT_EQ(o->parent(), nullptr);
}

TEST_F(GeneratorTest, IntoTheFingerTheReleasedObjectIsDraggedOnWithoutLifting) {
  MakeGenerator(2, false, true);
  PlacingObjectData* shelf = MakeArea("Shelf", {-4, 1, 0}, {2, 0.8f}, 2);
  for (Interactable* it : items) Accept(it, shelf);
  SceneObject* cup = items[0]->gameObject();
  Press(basket);
  ASSERT_EQ(ItemMover::selectedItem.get(), cup) << "the new object is in the finger";
  for (int i = 1; i <= 4; ++i) {
    // The finger goes from (4, -1) to (-4, 1) in four steps of (-2, 0.5), with a frame after each
    // so that the drag can follow.
    eng::test::TouchMoveWorld(basket + (Vec3(-4, 1, 0) - basket) * (i / 4.0f));
    Frames(1);
  }
  Lift({-4, 1, 0});
  Seconds(0.6f);
  // A settled object hangs under one of the shelf's points, so the shelf is two levels up.
  EXPECT_TRUE(cup->parent() && cup->parent()->parent() == shelf->gameObject())
      << "it settled on a shelf point";
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_FALSE(items[1]->gameObject()->activeSelf()) << "one tap, one object";
}

TEST_F(GeneratorTest, NoReleaseWhileSomethingIsDraggedOrAPopupIsOpen) {
  ObjectGenerator* gen = MakeGenerator(2, true, false);
  Interactable* cup = MakeItem("Cup", {-5, -3.5f, 0});
  Frames(1);
  // Each guard is set for one tap and cleared again before the next, so either one failing would
  // show below.
  SetInHand(cup->gameObject());
  Tap(basket);
  SetInHand(nullptr);
  GameManager::Instance().ForUI = true;
  Tap(basket);
  GameManager::Instance().ForUI = false;
  EXPECT_EQ(gen->currentIndexToActive, 0);
  EXPECT_FALSE(items[0]->gameObject()->activeSelf());
  EXPECT_FALSE(CameraController::stop);
}

TEST_F(GeneratorTest, AReleasedStockObjectResetsToWhereItWasStored) {
  MakeGenerator(1, true, false);
  Tap(basket);
  Seconds(0.7f);
  // The release left the fruit without a parent, so the reset has to restore the parent as well as
  // the place.
  items[0]->ResetMe();
  EXPECT_EQ(items[0]->gameObject()->parent()->name, "Store");
  EXPECT_NEAR(items[0]->gameObject()->position().x, 8.0f, 1e-3f);
}

}  // namespace
}  // namespace game::test
