// What a character holds: a pair that goes back to its holder together and comes back to the
// hands when the holder is given to the character, and a picture in a hand whose tap brings the
// real object into the finger through the one pick-up (its sound, no jump), not the character.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/characters/CharacterManager.h"
#include "game/characters/ForHandItemTapped.h"
#include "game/characters/HandlingTwoItems.h"
#include "game/common/GameManager.h"
#include "game/common/Locks.h"
#include "game/input/CameraController.h"
#include "tests/game/PlayFixture.h"

namespace game::test {
namespace {

class HandItemsTest : public PlayFixture {
 protected:
  // Builds a character with two hands, each a trigger area with one point. The hands are found by
  // name, so they carry the names CharacterManager defines. The left hand sits at x +0.5: for a
  // girl at (-2, -3) the left point is at (-1.5, -2.4) and the right one at (-2.5, -2.4).
  CharacterManager* MakeCharacter(const std::string& name, Vec3 pos) {
    SceneObject* o = Make(name, pos);
    o->tag = names::kCharacterTag;
    AddSprite(o, {0.8f, 1.6f}, 3);
    AddBox(o, {0.8f, 1.6f});
    const char* handNames[2] = {CharacterManager::kLeftHandName, CharacterManager::kRightHandName};
    for (int h = 0; h < 2; ++h) {
      SceneObject* hand = Make(handNames[h], {}, o);
      hand->SetLocalPosition({h == 0 ? 0.5f : -0.5f, 0.6f, 0});
      AddSprite(hand, {0.3f, 0.3f}, 4);
      AddBox(hand, {0.5f, 0.5f}, true);
      auto* area = hand->AddComponent<PlacingObjectData>();
      area->isManualMode = true;
      SceneObject* hp = Make("Point", {}, hand);
      hp->SetLocalPosition({0, 0, 0});
      area->arrayOfPoints.emplace_back(hp);
      hands[h] = hp;
    }
    auto* cm = o->AddComponent<CharacterManager>();
    cm->AutoGetParts = true;
    cm->isInCharacterBar = false;
    return cm;
  }
  // Gives the press and the release a frame each, so that both are seen by the game as separate
  // steps.
  void Tap(Vec3 at) {
    eng::test::TouchDownWorld(at);
    Frames(1);
    eng::test::TouchUpWorld(at);
    Frames(1);
  }
  // The points inside the hands, left first, not the hand objects themselves. Each MakeCharacter
  // call overwrites them, so they belong to the character made last.
  SceneObject* hands[2] = {};
};

// ---------------------------------------------------------------------------------------------
// The pair

class PairTest : public HandItemsTest {
 protected:
  // Both items must exist before they can be linked as partners, and all fields must be set before
  // the frames run, because startInHand takes effect there.
  void SetUp() override {
    HandItemsTest::SetUp();
    girl = MakeCharacter("Girl", {-2, -3, 0});
    basketItem = MakeItem("Basket", {3, -3.5f, 0}, {1.2f, 0.7f}, 4);
    basket = basketItem->gameObject();
    // Only the left hand is registered as a place for the basket, so a test that gives it to the
    // girl has to drop it on hands[0].
    Accept(basketItem,
           girl->gameObject()->Find(CharacterManager::kLeftHandName)->GetComponent<PlacingObjectData>());
    for (int i = 0; i < 2; ++i) {
      SceneObject* m = Make(i == 0 ? "MaracaL" : "MaracaR", {3.0f - 0.2f + 0.4f * i, -3.0f, 0}, basket);
      AddSprite(m, {0.5f, 0.9f}, 5);
      AddBox(m, {0.6f, 0.9f});
      items[i] = m->AddComponent<HandlingTwoItems>();
      items[i]->handPoint = hands[i];
      items[i]->startInHand = true;
      // The place in the basket has to be noted now: after the first frames the item hangs under a
      // hand and its local position means something else.
      homes[i] = m->localPosition();
    }
    items[0]->MySecondBrother = items[1];
    items[1]->MySecondBrother = items[0];
    Frames(2);
  }
  CharacterManager* girl = nullptr;
  Interactable* basketItem = nullptr;
  SceneObject* basket = nullptr;
  HandlingTwoItems* items[2] = {};
  Vec3 homes[2];
};

// Only one item is tapped, yet both must return, which shows that the partner link carries the
// action across. The wait adds 0.1 s to the return time so that the checks fall after its end.
TEST_F(PairTest, APairStartsInTheHandsAndATapSendsBothBackTogether) {
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(items[i]->isHanded);
    EXPECT_EQ(items[i]->gameObject()->parent(), hands[i]);
  }
  EXPECT_FALSE(basketItem->isAllowToDrag) << "the empty holder waits";
  Tap(items[1]->gameObject()->position());
  EXPECT_EQ(ItemMover::selectedItem.get(), nullptr) << "the tap is the pair's, not the girl's";
  Seconds(HandlingTwoItems::kReturnSeconds + 0.1f);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(items[i]->isHanded) << i;
    EXPECT_EQ(items[i]->gameObject()->parent(), basket) << i;
    EXPECT_NEAR(glm::distance(items[i]->gameObject()->localPosition(), homes[i]), 0, 1e-3f) << i;
    EXPECT_FALSE(items[i]->GetComponent<eng::BoxCollider2D>()->enabled()) << "off while with the holder";
  }
  EXPECT_TRUE(basketItem->isAllowToDrag) << "the holder can be carried as a whole again";
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_FALSE(CameraController::stop);
}

TEST_F(PairTest, ATapOnTheEmptyHolderCallsThePairHomeAndNothingIsCarried) {
  // Both items get the same sound, so a return that let each partner play its own would count two.
  for (HandlingTwoItems* item : items) item->returnSound = TestClip("shake");
  Tap(basket->position());
  EXPECT_EQ(ItemMover::selectedItem.get(), nullptr) << "the empty holder is not lifted";
  EXPECT_EQ(E().audio().PlayCount("shake"), 1) << "one answer for the pair";
  Seconds(HandlingTwoItems::kReturnSeconds + 0.1f);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(items[i]->isHanded) << i;
    EXPECT_EQ(items[i]->gameObject()->parent(), basket) << i;
  }
  EXPECT_TRUE(basketItem->isAllowToDrag);
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_FALSE(CameraController::stop);
  // Full again, the holder is carried by the next touch, and the pair stays in it.
  eng::test::TouchDownWorld(basket->position());
  Frames(1);
  EXPECT_EQ(ItemMover::selectedItem.get(), basket);
  eng::test::TouchUpWorld(basket->position());
  // Leaves time for the drop to settle before checking that the carry did not put the pair back in
  // the hands.
  Seconds(0.5f);
  EXPECT_FALSE(items[0]->isHanded);
}

// Waits as long as a full return would take, so a return that merely started late would be caught
// too. The flag sits in a shared instance and is put back at the end; EXPECT lets the test reach
// that line even after a failure.
TEST_F(PairTest, AHolderTapWithAPopupOpenLeavesThePairInTheHands) {
  GameManager::Instance().ForUI = true;
  Tap(basket->position());
  Seconds(HandlingTwoItems::kReturnSeconds + 0.1f);
  EXPECT_TRUE(items[0]->isHanded) << "a popup owns the screen";
  GameManager::Instance().ForUI = false;
}

// The pair is first sent home, since the basket can be dragged only when it is full. Dropping it
// on the left hand refills both hands, and the basket does not stay in the area but returns to
// where the drag began.
TEST_F(PairTest, TheHolderGivenToTheCharacterPutsThePairBackInHerHands) {
  items[0]->BackToInitial();
  Seconds(1.0f);
  const Vec3 basketHome = basket->position();
  DragTo(basket->position(), hands[0]->position(), 0.6f);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(items[i]->isHanded) << i;
    EXPECT_EQ(items[i]->gameObject()->parent(), hands[i]) << i;
  }
  EXPECT_NEAR(glm::distance(basket->position(), basketHome), 0, 1e-3f) << "the empty basket goes home";
  EXPECT_FALSE(ItemMover::stop);
}

// Clips call these actions by name. Each event goes to one item and the check is on items[1], so
// the first event has to work through the partner. The collider must be on again in the hand, or
// the item could not be tapped there.
TEST_F(PairTest, ClipEventsDriveThePairToo) {
  items[0]->OnAnimationEvent("BackToInitial", "");
  Seconds(1.0f);
  EXPECT_FALSE(items[1]->isHanded);
  items[1]->OnAnimationEvent("SetInHands", "");
  EXPECT_TRUE(items[1]->isHanded);
  EXPECT_TRUE(items[1]->GetComponent<eng::BoxCollider2D>()->enabled());
}

// ---------------------------------------------------------------------------------------------
// The picture in a hand

class PictureTest : public HandItemsTest {
 protected:
  // The picture and the real duck share the same hand point. The duck is switched off before the
  // first frames, so at the start only the picture is there to be seen and tapped.
  void SetUp() override {
    HandItemsTest::SetUp();
    boy = MakeCharacter("Boy", {0, -3, 0});
    sound->buttonClick = TestClip("click");
    SceneObject* card = Make("Card", {}, hands[0]);
    card->SetLocalPosition({0, 0, 0});
    AddSprite(card, {0.7f, 0.8f}, 6);
    AddBox(card, {0.7f, 0.8f});
    picture = card->AddComponent<ForHandItemTapped>();
    duck = MakeItem("Duck", {}, {0.8f, 0.7f}, 6, hands[0]);
    duck->gameObject()->SetLocalPosition({0, 0, 0});
    duck->tappingSound = TestClip("duck_pickup");
    duck->gameObject()->SetActive(false);
    picture->ObjectToSwitch = duck;
    Frames(2);
  }
  CharacterManager* boy = nullptr;
  ForHandItemTapped* picture = nullptr;
  Interactable* duck = nullptr;
};

TEST_F(PictureTest, ATapOnThePictureBringsTheRealObjectIntoTheFingerWithoutAJump) {
  // The touch is off the picture's centre on purpose: a duck that stayed at the hand point would
  // be 0.15 and 0.1 units away from the finger and fail the position checks.
  const Vec3 at = picture->gameObject()->position() + Vec3(0.15f, -0.1f, 0);
  // Clears earlier plays so that the count of one belongs to this touch alone.
  E().audio().ResetPlayCounts();
  eng::test::TouchDownWorld(at);
  Frames(1);
  SceneObject* d = duck->gameObject();
  ASSERT_EQ(ItemMover::selectedItem.get(), d) << "the duck is in the finger, not the boy";
  EXPECT_TRUE(d->activeSelf());
  // The duck leaves the hand at once, so that it moves with the finger and not with the character.
  EXPECT_EQ(d->parent(), nullptr);
  EXPECT_NEAR(d->position().x, at.x, 1e-3f) << "under the finger";
  EXPECT_NEAR(d->position().y, at.y, 1e-3f);
  EXPECT_EQ(E().audio().PlayCount("duck_pickup"), 1) << "the pick-up sound";
  EXPECT_EQ(d->GetComponent<eng::SpriteRenderer>()->sortingLayerName, names::kDragSortingLayer);
  EXPECT_TRUE(ItemMover::stop);
  EXPECT_TRUE(CameraController::stop);
  EXPECT_FALSE(picture->GetComponent<eng::SpriteRenderer>()->enabled()) << "the picture became the duck";
  // It follows the finger from where it came out: no jump on the first move.
  eng::test::TouchMoveWorld(at + Vec3(2, 0, 0));
  Frames(1);
  EXPECT_NEAR(d->position().x, at.x + 2, 0.05f);
  // Dropped where nothing takes it and no floor lies below, it goes home to the hand and shows as
  // the picture again.
  eng::test::TouchUpWorld(at + Vec3(2, 0, 0));
  Seconds(0.8f);
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_FALSE(CameraController::stop);
}

// The two passes set one flag at a time, first ForUI and then ForMiniGame, so each must block the
// tap without help from the other.
TEST_F(PictureTest, APopupOrAMiniGameKeepsThePictureAPicture) {
  for (bool ui : {true, false}) {
    GameManager::Instance().ForUI = ui;
    GameManager::Instance().ForMiniGame = !ui;
    Tap(picture->gameObject()->position());
    EXPECT_FALSE(duck->gameObject()->activeSelf());
    EXPECT_TRUE(picture->GetComponent<eng::SpriteRenderer>()->enabled());
    EXPECT_EQ(ItemMover::selectedItem.get(), nullptr);
  }
  // The last pass leaves ForMiniGame on, and the shared instance must not carry that past this
  // test.
  GameManager::Instance().ForUI = false;
  GameManager::Instance().ForMiniGame = false;
}

}  // namespace
}  // namespace game::test
