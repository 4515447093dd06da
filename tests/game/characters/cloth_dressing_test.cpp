#include "tests/game/characters/cloth_fixture.h"

namespace game::test {
namespace {

class ClothDressingTest : public ClothFixture {
 protected:
  void SetUp() override {
    ClothFixture::SetUp();
    kid = MakeCharacter("Kid", {3, -2, 0}, 0, 0);  // box from y -3.5 to -0.5
  }
  CharacterManager* kid = nullptr;
};

struct SwapCase {
  const char* tag;
  int itemIndex;
  int dressAfter, shoesAfter;  // on the character
};

class ClothSwapTest : public ClothDressingTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(ClothSwapTest, TheCharacterWearsItAndTheItemFallsFoldedAsTheOldGarment) {
  const SwapCase& k = GetParam();
  const bool dress = std::string(k.tag) == ClothAttacherObjects::kDressTag;
  ClothAttacherObjects* item = MakeCloth("Item", {-5, -3.5f, 0}, k.tag, k.itemIndex);
  SceneObject* label = Make("Label", {}, Obj(item));
  Frames(2);

  DragTo(Pos(item), {3, -1.5f, 0}, 0.05f);
  EXPECT_TRUE(Logged("Changing Clothes"));
  EXPECT_EQ(kid->currentDressNumber, k.dressAfter);
  EXPECT_EQ(kid->currentShoesNumber, k.shoesAfter);
  EXPECT_EQ(ActiveIndex(kid->arrayOfDress), k.dressAfter);
  EXPECT_EQ(ActiveIndex(kid->arrayOfShoes), k.shoesAfter);
  // The item is now what the character wore, folded, with a collider that fits that look.
  EXPECT_EQ(item->currentIndexHolding, 0);
  const Looks& folded = dress ? dressFolded : shoesFolded;
  EXPECT_EQ(SpriteOf(item), folded[0].get());
  EXPECT_EQ(BoxSize(item), TouchBox(folded[0]->size));
  EXPECT_FALSE(label->activeSelf());
  EXPECT_TRUE(ItemMover::stop);  // held while it falls

  Seconds(0.55f);
  EXPECT_NEAR(Pos(item).y, grounds[2]->position().y, 1e-4);
  // It lands beside the character (right of its touch box, as it was dropped right of centre),
  // where it can be taken again.
  eng::Bounds body = Obj(kid)->GetComponent<eng::Collider2D>()->bounds();
  EXPECT_GT(Pos(item).x, body.max.x);
  EXPECT_LT(Pos(item).x, body.max.x + 1.0f);
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_EQ(item->Renderers()[0]->sortingLayerName, "Default");
}

INSTANTIATE_TEST_SUITE_P(Garments, ClothSwapTest,
                         ::testing::Values(SwapCase{"Dress", 2, 2, 0}, SwapCase{"Shoes", 1, 0, 1}),
                         [](const auto& info) { return std::string(info.param.tag); });

struct RefusalCase {
  const char* name;
  bool inBar;
  bool willChange;
};

class ClothRefusalTest : public ClothDressingTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ClothRefusalTest, ACharacterThatMayNotBeDressedIsPassedOver) {
  kid->isInCharacterBar = GetParam().inBar;
  kid->willChangeDress = GetParam().willChange;
  ClothAttacherObjects* item = MakeCloth("Item", {-5, -3.5f, 0}, "Dress", 2);
  Frames(2);
  DragTo(Pos(item), {3, -1.5f, 0}, 0.6f);
  EXPECT_FALSE(Logged("Changing Clothes"));
  EXPECT_EQ(kid->currentDressNumber, 0);
  EXPECT_EQ(ActiveIndex(kid->arrayOfDress), 0);
  EXPECT_EQ(item->currentIndexHolding, 2);
  // The walk went on: nothing else under it, so it fell to the floor below, folded.
  EXPECT_NEAR(Pos(item).y, grounds[2]->position().y, 1e-4);
  EXPECT_EQ(SpriteOf(item), dressFolded[2].get());
  EXPECT_FALSE(ItemMover::stop);
}

INSTANTIATE_TEST_SUITE_P(Characters, ClothRefusalTest,
                         ::testing::Values(RefusalCase{"InTheBar", true, true},
                                           RefusalCase{"Unwilling", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClothDressingTest, WhereCharacterAndGroundOverlapTheFirstInTheQueryTakesIt) {
  // The fixture's ground strips were made before the character: ground comes first.
  ClothAttacherObjects* dress = MakeCloth("Dress", {-5, -3.5f, 0}, "Dress", 2);
  Frames(2);
  DragTo(Pos(dress), {3, -2.5f, 0}, 0.1f);
  EXPECT_TRUE(Logged("Ground Detected"));
  EXPECT_EQ(kid->currentDressNumber, 0);
  EXPECT_NEAR(Pos(dress).y, -2.5f, 1e-4);  // stays where released
  EXPECT_EQ(SpriteOf(dress), dressFolded[2].get());
  EXPECT_FALSE(ItemMover::stop);

  // A rug made after the character: now the character comes first.
  SceneObject* rug = Make("Rug", {3, -1, 0});
  rug->tag = names::kGroundTag;
  AddBox(rug, {4, 1}, true);
  ClothAttacherObjects* shoes = MakeCloth("Shoes", {-6, -3.5f, 0}, "Shoes", 1);
  Frames(2);
  DragTo(Pos(shoes), {3, -1, 0}, 0.1f);
  EXPECT_EQ(kid->currentShoesNumber, 1);
  EXPECT_EQ(shoes->currentIndexHolding, 0);
}

TEST_F(ClothDressingTest, AGarmentTheCharacterCannotShowIsRefused) {
  // Only two dresses: an item of garment 2 would leave the character with nothing shown.
  kid->arrayOfDress.pop_back();
  ClothAttacherObjects* item = MakeCloth("Item", {-5, -3.5f, 0}, "Dress", 2);
  Frames(2);
  DragTo(Pos(item), {3, -1.5f, 0}, 0.6f);
  EXPECT_EQ(kid->currentDressNumber, 0);
  EXPECT_EQ(ActiveIndex(kid->arrayOfDress), 0);
  EXPECT_EQ(item->currentIndexHolding, 2);
  EXPECT_FALSE(ItemMover::stop);
}

}  // namespace
}  // namespace game::test
