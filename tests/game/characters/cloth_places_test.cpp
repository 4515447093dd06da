/*
 * Drags a garment about, or calls its ground and reset methods, and checks its place, parent,
 * sprite, touch box and the shared drag lock ItemMover::stop. The fixture supplies one dress and
 * one shelf that accepts it. A test adjusts the scene, runs two frames, acts, and then lets set
 * times pass, because slides, falls and regrowth are spread over frames.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/tween/Tweens.h"
#include "tests/game/characters/cloth_fixture.h"

namespace game::test {
namespace {

class ClothPlacesTest : public ClothFixture {
 protected:
  // Runs no frame itself, so a test can still change the shelf or add areas before its first
  // Frames call. The dress is made with index 1, hence the checks against entry 1 of the sprite
  // lists.
  void SetUp() override {
    ClothFixture::SetUp();
    shelf = MakeArea("Shelf", {-4, 1, 0}, {2, 0.6f}, 1, 14);
    dress = MakeCloth("Dress", {-6, -3.5f, 0}, "Dress", 1);
    Accept(dress, shelf);
  }
  PlacingObjectData* shelf = nullptr;
  ClothAttacherObjects* dress = nullptr;
};

TEST_F(ClothPlacesTest, PickedUpItUnfoldsAndOnTheFloorItFoldsAgain) {
  Frames(2);
  eng::test::TouchDownWorld(Pos(dress));
  Frames(1);
  ASSERT_EQ(ItemMover::selectedItem.get(), Obj(dress));
  EXPECT_EQ(SpriteOf(dress), dressUnfolded[1].get());
  // The box has to change with the sprite, or touches would still be judged by the size of the
  // previous look.
  EXPECT_EQ(BoxSize(dress), TouchBox(dressUnfolded[1]->size));
  eng::test::TouchMoveWorld({2, -3.5f, 0});
  Frames(1);
  eng::test::TouchUpWorld({2, -3.5f, 0});
  Frames(1);
  Seconds(0.1f);
  EXPECT_TRUE(Logged("Ground Detected"));
  EXPECT_EQ(SpriteOf(dress), dressFolded[1].get());
  EXPECT_EQ(BoxSize(dress), TouchBox(dressFolded[1]->size));
  EXPECT_NEAR(Pos(dress).y, -3.5f, 1e-4);
  EXPECT_FALSE(ItemMover::stop);
}

// One run of the shelf test. The name becomes part of the test's name, so it must be unique and
// hold no spaces.
struct ShelfCase {
  const char* name;
  bool listedAsFolded;
};

class ClothShelfTest : public ClothPlacesTest, public ::testing::WithParamInterface<ShelfCase> {};

TEST_P(ClothShelfTest, OnAnAreaItLiesFoldedOnlyWhenTheAreaIsListedAsFolded) {
  if (GetParam().listedAsFolded)
    dress->myFoldedArea.emplace_back(Obj(shelf)->GetComponent<eng::Collider2D>());
  shelf->arrayOfObjectPlacedSounds.push_back(TestClip("thud"));
  Frames(2);
  // A 2 by 0.6 area around (-4, 1) spans x -5 to -3 and y 0.7 to 1.3, so this release is inside it
  // but off its centre.
  DragTo(Pos(dress), {-3.7f, 1.1f, 0}, 0.05f);
  SceneObject* point = shelf->arrayOfPoints[0].get();
  EXPECT_TRUE(Logged("Object is dragged inside an area"));
  EXPECT_EQ(Obj(dress)->parent(), point);
  EXPECT_TRUE(sound->effectSource->isPlaying());  // the shelf's placed sound
  // Checked while the slide is still under way: the parent has already changed, but the lock stays
  // on until the dress reaches the point.
  EXPECT_TRUE(ItemMover::stop);
  Seconds(0.25f);
  EXPECT_NEAR(glm::distance(Pos(dress), point->position()), 0, 1e-4);
  EXPECT_TRUE(dress->ChildOfPAO);
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_EQ(dress->Renderers()[0]->sortingOrder, 14);
  EXPECT_EQ(dress->Renderers()[0]->sortingLayerName, "Default");
  EXPECT_EQ(SpriteOf(dress), GetParam().listedAsFolded ? dressFolded[1].get() : dressUnfolded[1].get());
}

INSTANTIATE_TEST_SUITE_P(Shelves, ClothShelfTest,
                         ::testing::Values(ShelfCase{"Folded", true}, ShelfCase{"Unfolded", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The release at y 3.5 is well above the shelf yet within its x span of -5 to -3, so the area is
// found by a raycast. The slide ends as in a direct drop, and the silent effect source tells the
// two paths apart.
TEST_F(ClothPlacesTest, MidAirAboveTheShelfItSlidesOntoItsPointWithoutThePlacedSound) {
  shelf->arrayOfObjectPlacedSounds.push_back(TestClip("thud"));
  Frames(2);
  DragTo(Pos(dress), {-3.5f, 3.5f, 0}, 0.05f);
  EXPECT_TRUE(Logged("We raycasted and get an area with points or nor.."));
  EXPECT_EQ(Obj(dress)->parent(), shelf->arrayOfPoints[0].get());
  EXPECT_FALSE(sound->effectSource->isPlaying());
  Seconds(0.25f);
  EXPECT_NEAR(glm::distance(Pos(dress), shelf->arrayOfPoints[0]->position()), 0, 1e-4);
  EXPECT_TRUE(dress->ChildOfPAO);
  EXPECT_FALSE(ItemMover::stop);
}

eng::AssetRef<eng::AnimationClip> AnimClip(const std::string& name) {
  auto c = std::make_shared<eng::AnimationClip>();
  c->name = name;
  c->length = 1;
  c->loop = true;
  return eng::AssetRef<eng::AnimationClip>(c, name);
}

// Still is the first clip and is current before the drop, so the change to Wobble comes from the
// drop. clipToPlay is taken from the parent player's own list.
TEST_F(ClothPlacesTest, AnAreaThatAnimatesItsParentPlaysTheClipThereAndDisarmsItsWatcher) {
  SceneObject* wardrobe = Make("Wardrobe", {-4, 0, 0});
  AddSprite(wardrobe, {2, 3}, 2);
  AddBox(wardrobe, {2, 3});
  auto* owner = wardrobe->AddComponent<Interactable>();
  owner->isAllowToDrag = false;
  auto* anim = wardrobe->AddComponent<eng::AnimationPlayer>();
  anim->clips = {AnimClip("Still"), AnimClip("Wobble")};
  shelf->UseAnimattorOfParent = true;
  shelf->MyParent = anim;
  shelf->clipToPlay = anim->clips[1];
  Frames(2);
  ASSERT_EQ(anim->currentClipName(), "Still");
  DragTo(Pos(dress), {-4, 1, 0}, 0.3f);
  EXPECT_EQ(Obj(dress)->parent(), shelf->arrayOfPoints[0].get());
  EXPECT_EQ(anim->currentClipName(), "Wobble");
  EXPECT_FALSE(shelf->ForOnceTimeCalling);
  EXPECT_TRUE(owner->isAllowToChangeAnimation);  // only the drop of ordinary objects pins the parent
}

// With no point to snap to, the area itself becomes the parent. The release is 0.3 and 0.2 units
// off the basket's centre, so an unwanted snap would show.
TEST_F(ClothPlacesTest, AnAreaWithoutPointsKeepsItWhereItWasReleased) {
  PlacingObjectData* basket = MakeArea("Basket", {4, 2, 0}, {2, 2}, 0, 9);
  Accept(dress, basket);
  Frames(2);
  DragTo(Pos(dress), {4.3f, 2.2f, 0}, 0.1f);
  EXPECT_EQ(Obj(dress)->parent(), Obj(basket));
  EXPECT_NEAR(glm::distance(Pos(dress), Vec3(4.3f, 2.2f, 0)), 0, 1e-4);
  EXPECT_TRUE(dress->ChildOfPAO);
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_EQ(dress->Renderers()[0]->sortingOrder, 9);
}

// Samples the sequence: first on the point, then detached at the start and almost without size,
// then half grown, and at last back at originalScale.
TEST_F(ClothPlacesTest, AResettingAreaSwallowsItAndItGrowsBackAtItsStart) {
  shelf->isTouchedObjectReset = true;
  Frames(2);
  DragTo(Pos(dress), {-4, 1, 0}, 0.05f);
  ASSERT_EQ(Obj(dress)->parent(), shelf->arrayOfPoints[0].get());
  Seconds(0.25f);
  EXPECT_EQ(Obj(dress)->parent(), nullptr);
  EXPECT_NEAR(glm::distance(Pos(dress), Vec3(-6, -3.5f, 0)), 0, 1e-4);
  EXPECT_LT(Obj(dress)->localScale().x, 0.1f);
  EXPECT_EQ(shelf->arrayOfPoints[0]->childCount(), 0u);
  Seconds(0.5f);
  EXPECT_GT(Obj(dress)->localScale().x, 0.3f);
  EXPECT_LT(Obj(dress)->localScale().x, 0.8f);
  Seconds(0.55f);
  EXPECT_NEAR(glm::distance(Obj(dress)->localScale(), dress->originalScale), 0, 1e-4);
}

// Inactive grounds do not count as a landing place, so the fall has no target.
TEST_F(ClothPlacesTest, WithNothingBelowItGoesBackToItsStartFolded) {
  for (SceneObject* g : grounds) g->SetActive(false);
  Frames(2);
  DragTo(Pos(dress), {3, 2, 0}, 0.1f);
  EXPECT_NEAR(glm::distance(Pos(dress), Vec3(-6, -3.5f, 0)), 0, 1e-4);
  EXPECT_EQ(SpriteOf(dress), dressFolded[1].get());
  EXPECT_EQ(BoxSize(dress), TouchBox(dressFolded[1]->size));
  EXPECT_FALSE(ItemMover::stop);
}

// The lock is set by hand first, so finding it off proves that the call released it. No tween may
// exist, since the dress is accepted where it is.
TEST_F(ClothPlacesTest, GroundRightHereIsAcceptedWithoutAFall) {
  Frames(2);
  Obj(dress)->SetPosition({1, -2.5f, 0});
  SetDragLockFor(dress);
  dress->DetectNearestGround(true);
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_FALSE(eng::Tweens::IsTweening(Obj(dress)));
  EXPECT_EQ(SpriteOf(dress), dressFolded[1].get());
}

// The first fall goes from y 3.2 to the ground at 2.5, not to the lower ones. Once that ground is
// inactive, the same call falls further at an unchanged x. The lock set here must survive, unlike
// in DetectNearestGround.
TEST_F(ClothPlacesTest, GoToGroundTakesTheNearestActiveGroundOfTheSceneAndLeavesTheLockAlone) {
  SceneObject* high = Make("HighGround", {5, 2.5f, 0});
  high->tag = names::kGroundTag;
  AddBox(high, {2, 0.5f}, true);
  SceneObject* label = Make("Label", {}, Obj(dress));
  Frames(2);
  Obj(dress)->SetPosition({5, 3.2f, 0});
  SetDragLock(true);
  dress->GoToGround();
  EXPECT_TRUE(Logged("ground"));
  EXPECT_FALSE(label->activeSelf());
  Seconds(0.55f);
  EXPECT_NEAR(Pos(dress).y, 2.5f, 1e-4);
  EXPECT_TRUE(ItemMover::stop);

  high->SetActive(false);
  dress->GoToGround();
  Seconds(0.55f);
  EXPECT_NEAR(Pos(dress).y, grounds[2]->position().y, 1e-4);
  EXPECT_NEAR(Pos(dress).x, 5, 1e-4);
}

// Dressing is a swap: the item held 1 and the kid wore 0, so afterwards the item holds 0 and the
// kid wears 1. ResetMe must therefore show entry 0.
TEST_F(ClothPlacesTest, AResetAfterDressingBringsTheNewGarmentToTheItemsStart) {
  CharacterManager* kid = MakeCharacter("Kid", {3, -2, 0}, 0, 0);
  Frames(2);
  DragTo(Pos(dress), {3, -1.5f, 0}, 0.6f);
  ASSERT_EQ(dress->currentIndexHolding, 0);
  ASSERT_EQ(kid->currentDressNumber, 1);
  dress->ResetMe();
  EXPECT_NEAR(glm::distance(Pos(dress), Vec3(-6, -3.5f, 0)), 0, 1e-4);
  EXPECT_EQ(SpriteOf(dress), dressFolded[0].get());
  EXPECT_EQ(BoxSize(dress), TouchBox(dressFolded[0]->size));
}

}  // namespace
}  // namespace game::test
