// Characters: their creation, pick-up voice and remembered clip, the drop onto points, areas and
// ground, the reset into the bar or back to the drag's start, dresses and shoes, hands and the
// hand-sorting animation events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "engine/tween/Tweens.h"
#include "game/characters/CharacterBarController.h"
#include "game/characters/CharacterManager.h"
#include "game/common/Hooks.h"
#include "tests/game/PlayFixture.h"

namespace game::test {
namespace {

// Builds a clip in memory with just a name, a length and the loop flag set. The name goes both
// into the clip and into the reference, and the tests later compare it with what the player
// reports as current.
eng::AssetRef<eng::AnimationClip> Clip(const std::string& name) {
  auto c = std::make_shared<eng::AnimationClip>();
  c->name = name;
  c->length = 1;
  c->loop = true;
  return eng::AssetRef<eng::AnimationClip>(c, name);
}

// Counts lines, not occurrences, so a line holding the text twice adds one. It covers whatever the
// log holds at the moment of the call, which is why tests that loop over cases take the count
// before and after and compare the difference.
int LogLinesWith(const std::string& part) {
  int n = 0;
  for (const auto& l : eng::Log::Lines()) n += l.text.find(part) != std::string::npos ? 1 : 0;
  return n;
}

// Plain pointers into the scene that own nothing. Once `o` is destroyed they must not be used
// again, so the tests that destroy a figure inside a loop build a new one for the next case.
struct Figure {
  CharacterManager* cm = nullptr;
  SceneObject* o = nullptr;
  SceneObject* hands[2] = {};
  std::vector<SceneObject*> dresses, shoes;
  eng::AnimationPlayer* anim = nullptr;
};

// Builds characters part by part and offers two ways to release one: a full finger drag through
// the base fixture, or DropAt, which enters at the drop itself. Tests usually change fields
// between MakeCharacter and the first Frames(1), because hands and garment numbers are worked out
// on that first activation.
class CharacterTest : public PlayFixture {
 protected:
  /// A character standing with its feet at `pos`: body 1 x 2 above the feet, three dresses and two
  /// shoes (the listed ones active), two hand areas named for AutoGetParts, four voices.
  Figure MakeCharacter(const std::string& name, Vec3 pos, std::vector<int> activeDresses = {0},
                       std::vector<int> activeShoes = {0}) {
    Figure f;
    f.o = Make(name, pos);
    f.o->tag = names::kCharacterTag;
    AddSprite(f.o, {1, 2}, 1);
    // The offset puts the bottom edge of the box at the feet: 2 high and centred at 1, it covers y
    // 0 to 2 and x -0.5 to 0.5 around the object's position. Grip and the seat overlap distances
    // rely on this.
    AddBox(f.o, {1, 2})->offset = {0, 1};
    for (int i = 0; i < 3; ++i) {
      SceneObject* d = Make("dress_" + std::to_string(i + 1), {}, f.o);
      d->SetLocalPosition({0, 1, 0});
      AddSprite(d, {0.8f, 1}, 3);
      // The list holds garment indices, not flags: {0, 2} leaves dress_1 and dress_3 active and
      // dress_2 hidden. An empty list hides them all.
      d->SetActive(std::find(activeDresses.begin(), activeDresses.end(), i) != activeDresses.end());
      f.dresses.push_back(d);
    }
    for (int i = 0; i < 2; ++i) {
      SceneObject* s = Make("shoes_" + std::to_string(i + 1), {}, f.o);
      AddSprite(s, {0.6f, 0.2f}, 2);
      s->SetActive(std::find(activeShoes.begin(), activeShoes.end(), i) != activeShoes.end());
      f.shoes.push_back(s);
    }
    const char* handNames[2] = {CharacterManager::kLeftHandName, CharacterManager::kRightHandName};
    for (int i = 0; i < 2; ++i) {
      SceneObject* h = Make(handNames[i], {}, f.o);
      // Index 0 is the left hand, at x +0.5, and index 1 the right, at x -0.5. This order must
      // match `handNames` and the slots that Hand(0) and Hand(1) are checked against.
      h->SetLocalPosition({i == 0 ? 0.5f : -0.5f, 1, 0});
      AddSprite(h, {0.3f, 0.3f}, 6 + 2 * i);
      AddBox(h, {0.4f, 0.4f}, true);
      auto* area = h->AddComponent<PlacingObjectData>();
      area->isManualMode = true;
      // One above the hand's own sprite: the left hand draws at 6 and its item at 7, the right
      // hand at 8 and its item at 9.
      area->sortingOrderOfPlacingObject = 7 + 2 * i;
      // The point has to stay the hand's first child, since GiveApple finds it with GetChild(0).
      area->arrayOfPoints.emplace_back(Make("Point", {}, h));
      area->arrayOfPoints.back()->SetLocalPosition({0, 0, 0});
      f.hands[i] = h;
    }
    f.anim = f.o->AddComponent<eng::AnimationPlayer>();
    f.anim->clips = {Clip("Idle"), Clip("Sit")};
    // Added after the garments and hands exist. Scale and layer are taken as soon as the component
    // is added, but the hands and garment numbers wait for the first activation, so the fields
    // below can still be filled in before a frame runs.
    f.cm = f.o->AddComponent<CharacterManager>();
    f.cm->AutoGetParts = true;
    // Four voices, one more than a pick-up may use, so that a test can notice the last one being
    // spoken.
    f.cm->CharacterVoices = {TestClip("voice_a"), TestClip("voice_b"), TestClip("voice_c"),
                             TestClip("voice_d")};
    for (auto* d : f.dresses) f.cm->arrayOfDress.emplace_back(d);
    for (auto* s : f.shoes) f.cm->arrayOfShoes.emplace_back(s);
    return f;
  }

  /// An apple held in `hand` of `f` (which stays acceptable for it).
  Interactable* GiveApple(Figure& f, int hand) {
    // Puts the apple straight onto the hand's point without a drop, so the flag a drop would have
    // set is set by hand below. `hand` must be 0 or 1.
    Interactable* apple = MakeItem("Apple", {}, {0.4f, 0.4f}, 5, f.hands[hand]->GetChild(0));
    apple->gameObject()->SetLocalPosition({0, 0, 0});
    apple->ChildOfPAO = true;
    return apple;
  }

  /// A bar whose only use here is its standing points (its own life cycle does not run).
  CharacterBarController* MakeBar(std::vector<Vec3> points) {
    SceneObject* holder = Make("BarHolder");
    // Switched off before the component is added, so that the bar never starts up. That is also
    // why `instance` is assigned by hand at the end.
    holder->SetActive(false);
    auto* bar = holder->AddComponent<CharacterBarController>();
    // The standing points are objects of their own, not children of the holder; destroying the bar
    // leaves them in the scene.
    for (size_t i = 0; i < points.size(); ++i)
      bar->arrayOfStandingPoints.emplace_back(Make("Stand" + std::to_string(i), points[i]));
    CharacterBarController::instance = bar;
    return bar;
  }

  /// Where a finger touches the character's body.
  static Vec3 Grip(const Figure& f) { return f.o->position() + Vec3(0, 1, 0); }
  /// Drops `f` as if released with its feet at `feet`, its drag having begun at `from`.
  void DropAt(Figure& f, Vec3 feet, Vec3 from) {
    // Sets up what a drag would have left behind: the start position for the reset, no parent, the
    // feet at the release point and the drag lock taken. The lock must be set before
    // InteractedWith, because the tests check whether the drop gives it back or keeps it. No
    // pick-up happens, so no voice is spoken and no clip remembered on the way.
    ItemMover::previousPosition = from;
    f.o->SetParent(nullptr, true);
    f.o->SetPosition(feet);
    SetDragLockFor(f.cm);
    f.cm->InteractedWith();
  }
};

// --- creation and first activation ----------------------------------------------------------

TEST_F(CharacterTest, CreationKeepsScaleAndLayerButNotThePosition) {
  // No frame runs in this test, so the values checked are those present right after AddComponent.
  SceneObject* o = Make("Kid", {3, 1, 0});
  o->SetLocalScale({0.7f, 0.7f, 1});
  AddSprite(o, {1, 2});
  AddBox(o, {1, 2});
  auto* cm = o->AddComponent<CharacterManager>();
  EXPECT_EQ(cm->originalScale, Vec3(0.7f, 0.7f, 1));
  EXPECT_EQ(o->layer, eng::Layers::NameToLayer(names::kInteractableLayer));
  EXPECT_EQ(cm->originalPosition, Vec3(0, 0, 0)) << "a character's start position is not recorded";
}

// The garment number is the index of the last active entry: with dresses 0 and 2 shown it becomes
// 2. With none shown it keeps its starting value of -1. Each case needs a new character, because
// the numbers are read on first activation.
TEST_F(CharacterTest, FirstActivationFindsHandsByNameAndTheLastActiveGarments) {
  struct Case {
    std::vector<int> dresses, shoes;
    int dress, shoe;
  } cases[] = {
      {{0}, {1}, 0, 1},
      {{0, 2}, {0, 1}, 2, 1},  // two active: the later one counts
      {{}, {}, -1, -1},        // none active: unchanged
  };
  for (const auto& c : cases) {
    Figure f = MakeCharacter("Kid", {20, 20, 0}, c.dresses, c.shoes);
    Frames(1);
    EXPECT_EQ(f.cm->currentDressNumber, c.dress);
    EXPECT_EQ(f.cm->currentShoesNumber, c.shoe);
    EXPECT_EQ(f.cm->Hand(0), f.hands[0]);
    EXPECT_EQ(f.cm->Hand(1), f.hands[1]);
    eng::Engine::Get().Destroy(f.o);
    Frames(1);
  }
}

TEST_F(CharacterTest, WithoutAutoGetPartsTheListedHandsStay) {
  Figure f = MakeCharacter("Kid", {20, 20, 0});
  f.cm->AutoGetParts = false;
  // The right hand is listed in the left slot and the other slot is empty. A search by name would
  // undo both, so the checks can tell whether the list was respected.
  f.cm->arrayOfHands = {eng::Ref<SceneObject>(f.hands[1]), eng::Ref<SceneObject>()};
  Frames(1);
  EXPECT_EQ(f.cm->Hand(0), f.hands[1]);
  EXPECT_EQ(f.cm->Hand(1), nullptr);
  EXPECT_EQ(f.cm->HeldItem(1), nullptr) << "a missing hand holds nothing";
}

TEST_F(CharacterTest, AlreadyOnGroundSettlesAtOnce) {
  Figure f = MakeCharacter("Kid", {2, -3.5f, 0});
  // Must be set before the first frame, as settling is part of the first activation. No drag takes
  // place, so the single "OnGround" line comes from that activation alone.
  f.cm->isAlreadyOnGround = true;
  Frames(1);
  EXPECT_FALSE(f.cm->isInCharacterBar);
  EXPECT_EQ(f.o->parent(), grounds[1]->parent()) << "ground under the feet: parented to the ground's parent";
  EXPECT_EQ(LogLinesWith("OnGround"), 1);
}

// --- dresses and shoes ----------------------------------------------------------------------

TEST_F(CharacterTest, ChangingGarmentsShowsOnlyTheChosenOneAndLeavesTheNumbers) {
  // Dresses 0 and 1 are both shown, so the number starts at 1. Changing to dress 2 has to hide
  // both of them, and the number still reads 1 afterwards because the change touches visibility
  // alone.
  Figure f = MakeCharacter("Kid", {20, 20, 0}, {0, 1}, {0});
  Frames(1);
  f.cm->ChangeMyDressTo(2);
  f.cm->ChangeMyShoesTo(1);
  EXPECT_FALSE(f.dresses[0]->activeSelf());
  EXPECT_FALSE(f.dresses[1]->activeSelf());
  EXPECT_TRUE(f.dresses[2]->activeSelf());
  EXPECT_FALSE(f.shoes[0]->activeSelf());
  EXPECT_TRUE(f.shoes[1]->activeSelf());
  EXPECT_EQ(f.cm->currentDressNumber, 1) << "the caller updates the number";
  EXPECT_EQ(f.cm->currentShoesNumber, 0);

  // The two indices just outside the valid range 0 to 2. Neither may hide the current dress, or
  // the character would be left with none.
  for (int bad : {-1, 3}) {
    f.cm->ChangeMyDressTo(bad);
    EXPECT_TRUE(f.dresses[2]->activeSelf()) << "index " << bad << " leaves the dress shown";
  }
}

// --- pick-up --------------------------------------------------------------------------------

TEST_F(CharacterTest, PickUpSpeaksOneOfTheFirstThreeVoicesAndRemembersTheFirstClip) {
  Figure f = MakeCharacter("Kid", {2, -3.5f, 0});
  f.cm->isInCharacterBar = false;
  f.anim->Play("Sit");
  Frames(1);
  // Cleared after the first frame, so that just the sounds of the drags below are counted.
  E().audio().ResetPlayCounts();
  // The voice varies, so one pick-up would prove little. If the choice were even over all four
  // voices, twelve pick-ups would still miss voice_d about 3 times in 100 (0.75 to the power 12).
  for (int i = 0; i < 12; ++i) {
    // "Sit" is playing at every pick-up, yet "Idle" must be remembered: it is the first entry in
    // the player's clip list, not the current clip.
    f.anim->Play("Sit");
    DragTo(Grip(f), Grip(f) + Vec3(0.2f, 0, 0), 0.7f);
  }
  int spoken =
      E().audio().PlayCount("voice_a") + E().audio().PlayCount("voice_b") + E().audio().PlayCount("voice_c");
  EXPECT_EQ(spoken, 12) << "every pick-up speaks once";
  EXPECT_EQ(E().audio().PlayCount("voice_d"), 0) << "only the first three voices are used";
  EXPECT_EQ(f.cm->myClipOnDisable(), "Idle");
}

TEST_F(CharacterTest, ACharacterWithFewerVoicesSpeaksFromThoseItHas) {
  Figure f = MakeCharacter("Kid", {2, -3.5f, 0});
  // With a single voice, a choice among a fixed three would reach past the end of the list.
  f.cm->CharacterVoices = {TestClip("only_voice")};
  Frames(1);
  E().audio().ResetPlayCounts();
  DragTo(Grip(f), Grip(f) + Vec3(0.2f, 0, 0));
  EXPECT_EQ(E().audio().PlayCount("only_voice"), 1);
  // Emptied on a character that is already live, so the pick-up has to cope with a list that
  // shrinks after activation. An empty `selectedItem` afterwards shows that the drag ran to its
  // end.
  f.cm->CharacterVoices.clear();
  DragTo(Grip(f), Grip(f) + Vec3(0.2f, 0, 0));
  EXPECT_EQ(ItemMover::selectedItem.get(), nullptr) << "no voices: the drag still works";
}

TEST_F(CharacterTest, TheAnimationNameHookReachesTheCharacter) {
  Figure f = MakeCharacter("Kid", {20, 20, 0});
  Frames(1);
  // The hook takes a plain scene object and finds the character on it, so an object without one
  // has to be accepted too.
  SetCharacterAnimationName(*f.o, "Sit");
  EXPECT_EQ(f.cm->myClipOnDisable(), "Sit");
  SceneObject* plain = Make("Plain");
  SetCharacterAnimationName(*plain, "Sit");  // not a character: nothing happens
}

TEST_F(CharacterTest, EnabledAgainOutsideTheBarReplaysTheRememberedClip) {
  struct Case {
    bool inBar;
    std::string expected;
  } cases[] = {{false, "Sit"}, {true, "Idle"}};
  for (const auto& c : cases) {
    Figure f = MakeCharacter("Kid", {20, 20, 0});
    Frames(1);
    // The remembered clip and the playing clip are made to differ, so the name after reactivation
    // tells replay ("Sit") from no replay ("Idle"). No frame runs between SetActive(true) and the
    // check: the replay has to happen during the activation itself.
    f.cm->SetMyAnimationName("Sit");
    f.cm->isInCharacterBar = c.inBar;
    f.anim->Play("Idle");
    f.o->SetActive(false);
    // Earlier cases leave their lines in the log, so the check below uses the increase rather than
    // the total.
    int before = LogLinesWith("Character Sit");
    f.o->SetActive(true);
    EXPECT_EQ(f.anim->currentClipName(), c.expected) << "in bar: " << c.inBar;
    EXPECT_EQ(LogLinesWith("Character Sit") - before, c.inBar ? 0 : 1);
    eng::Engine::Get().Destroy(f.o);
    Frames(1);
  }
}

// --- the drop -------------------------------------------------------------------------------

TEST_F(CharacterTest, ReleasedOverAChairItSettlesOnTheNearestFreePointAndHoldsTheLockUntilThere) {
  Figure f = MakeCharacter("Kid", {-6, -3.5f, 0});
  PlacingObjectData* chair = MakeArea("Chair", {2, 0, 0}, {3, 1}, 3);
  chair->clipToPlay = Clip("Sit");
  // A point counts as taken when it has a child; an empty object is enough.
  Make("Taken", {}, chair->arrayOfPoints[0].get());
  // A character accepts just the areas whose colliders are in this list. Without this entry the
  // chair would be ignored.
  f.cm->arrayOfAreasToCollideWith.emplace_back(chair->gameObject()->GetComponent<eng::Collider2D>());
  std::vector<SceneObject*> placed;
  chair->OnObjectPlaced().Add([&](SceneObject* p) { placed.push_back(p); });
  Frames(1);

  SceneObject* p1 = chair->arrayOfPoints[1].get();
  // The finger holds the body 1 above the feet, so the target is raised by 1 to bring the feet
  // level with the point.
  DragTo(Grip(f), p1->position() + Vec3(-0.9f, 1, 0), 0);  // nearer point 0, which is taken
  // Few enough frames to look while the character is still travelling. Parent, flags, clip and
  // hand colliders have already changed by then, while the placed event and the release of the
  // lock wait for arrival.
  Frames(4);
  EXPECT_EQ(f.o->parent(), p1);
  EXPECT_TRUE(f.cm->ChildOfPAO);
  EXPECT_FALSE(f.cm->isInCharacterBar);
  EXPECT_TRUE(ItemMover::stop) << "the lock is held while it travels";
  EXPECT_TRUE(placed.empty());
  EXPECT_EQ(f.anim->currentClipName(), "Sit");
  EXPECT_EQ(f.cm->myClipOnDisable(), "Sit");
  EXPECT_EQ(f.cm->lastInteractedWithObject.get(), chair->gameObject());
  for (auto* h : f.hands)
    EXPECT_FALSE(h->GetComponent<eng::Collider2D>()->enabled()) << "a seated character takes nothing";
  Seconds(0.3f);
  EXPECT_LT(glm::distance(f.o->position(), p1->position()), 1e-4f);
  EXPECT_FALSE(ItemMover::stop);
  // The event fires once and carries the point that was filled, not the character that sits on it.
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0], p1);
  EXPECT_EQ(f.o->GetComponent<eng::SpriteRenderer>()->sortingOrder, 10) << "the chair's order";
  EXPECT_EQ(f.o->GetComponent<eng::SpriteRenderer>()->sortingLayerName, names::kDefaultSortingLayer);
}

TEST_F(CharacterTest, AnAreaTakesACharacterWhetherOrNotItsComponentIsEnabled) {
  Figure f = MakeCharacter("Kid", {-6, -3.5f, 0});
  PlacingObjectData* chair = MakeArea("Chair", {2, 0, 0}, {1, 1}, 1);
  f.cm->arrayOfAreasToCollideWith.emplace_back(chair->gameObject()->GetComponent<eng::Collider2D>());
  Frames(1);
  // Disabling the component leaves its collider on, and the character's list refers to the
  // collider. The seat therefore still has to be found.
  chair->SetEnabled(false);
  DropAt(f, {2, 0, 0}, {-6, -3.5f, 0});
  EXPECT_EQ(f.o->parent(), chair->arrayOfPoints[0].get());
}

TEST_F(CharacterTest, TheFeetsCircleOrTheBodyOverASeatFindsIt) {
  // The circle under the feet is wider than a fingertip; beyond it the body (1 wide) still finds a
  // seat it overlaps, and only a character wholly beside the chair stays off it.
  struct Case {
    // The chair's right edge is at x 2.5 and the body reaches 0.5 to each side of the feet. At
    // 0.45 the body's left edge is at 2.45, an overlap of 0.05; at 0.6 it is at 2.6, which leaves
    // a gap of 0.1 and the chair stays empty.
    float outside;  // distance from the chair's edge to the feet
    bool taken;
  } cases[] = {{0.12f, true}, {0.2f, true}, {0.45f, true}, {0.6f, false}};
  for (const auto& c : cases) {
    Figure f = MakeCharacter("Kid", {-6, -3.5f, 0});
    PlacingObjectData* chair = MakeArea("Chair", {2, 0, 0}, {1, 1}, 1);
    f.cm->arrayOfAreasToCollideWith.emplace_back(chair->gameObject()->GetComponent<eng::Collider2D>());
    Frames(1);
    DropAt(f, {2.5f + c.outside, 0.2f, 0}, {-6, -3.5f, 0});
    EXPECT_EQ(f.o->parent() == chair->arrayOfPoints[0].get(), c.taken) << c.outside;
    eng::Engine::Get().Destroy(f.o);
    eng::Engine::Get().Destroy(chair->gameObject());
    Frames(1);
  }
}

TEST_F(CharacterTest, AnAreaItDoesNotAcceptIsLikeNoAreaAtAll) {
  Figure f = MakeCharacter("Kid", {-6, -3.5f, 0});
  // Chair and ground lie under the same release point, but the chair is not added to the
  // character's list. The ground must win as if the chair were absent.
  PlacingObjectData* chair = MakeArea("Chair", {2, -3.5f, 0}, {1, 1}, 1);
  Frames(1);
  DropAt(f, {2, -3.5f, 0}, {-6, -3.5f, 0});
  EXPECT_EQ(chair->arrayOfPoints[0]->childCount(), 0u);
  EXPECT_EQ(f.o->parent(), grounds[1]->parent()) << "the ground under it takes it";
}

TEST_F(CharacterTest, AFullAreaLandsTheCharacterInFrontOnTheFloor) {
  Figure f = MakeCharacter("Kid", {-6, -3.5f, 0});
  // The seat belongs to a sofa whose own position is lower, -2.4 against -1.5. The floor line
  // chosen has to be below the sofa's position, not merely below the seat, or the character would
  // land behind the furniture.
  SceneObject* sofa = Make("Sofa", {2, -2.4f, 0});
  PlacingObjectData* seat = MakeArea("Seat", {2, -1.5f, 0}, {1, 1}, 1);
  seat->gameObject()->SetParent(sofa, true);
  // Fills the seat's one point, so the area is accepted but has nowhere to put the character.
  Make("Taken", {}, seat->arrayOfPoints[0].get());
  f.cm->arrayOfAreasToCollideWith.emplace_back(seat->gameObject()->GetComponent<eng::Collider2D>());
  Frames(1);
  DropAt(f, {2, -1.5f, 0}, {-6, -3.5f, 0});
  EXPECT_TRUE(ItemMover::stop) << "held while it lands";
  Seconds(0.55f);
  EXPECT_LT(f.o->position().y, sofa->position().y) << "in front of the sofa, not hidden on or behind it";
  EXPECT_NEAR(f.o->position().y, grounds[1]->position().y, 1e-4f) << "on the nearest floor line in front";
  EXPECT_NEAR(f.o->position().x, 2, 1e-4f);
  EXPECT_EQ(seat->arrayOfPoints[0]->childCount(), 1u) << "the one sitting there stays";
  EXPECT_FALSE(ItemMover::stop);
}

TEST_F(CharacterTest, AreasWithoutPointsAdoptTheCharacterUnderOrBelowIt) {
  // The area is 0.5 high. At y 0 it covers -0.25 to 0.25 and so contains the feet; at y -1 its top
  // is -0.75, below them, and the character has to slide down.
  struct Case {
    float areaY;
    bool slides;
  } cases[] = {{0, false}, {-1, true}};  // released at y = 0: the area under it, or 1 below it
  for (const auto& c : cases) {
    Figure f = MakeCharacter("Kid", {-6, -3.5f, 0});
    f.o->SetLocalScale({0.7f, 0.7f, 1});
    // With zero points there is no point to sit on, so the character becomes a child of the area's
    // own object.
    PlacingObjectData* sofa = MakeArea("Sofa", {2, c.areaY, 0}, {1, 0.5f}, 0);
    f.cm->arrayOfAreasToCollideWith.emplace_back(sofa->gameObject()->GetComponent<eng::Collider2D>());
    // Three different scales are in play: 1 recorded at creation, 0.7 on the object now and 0.9
    // stored here. Ending at 0.9 proves that the drop applies the stored `originalScale`.
    f.cm->originalScale = {0.9f, 0.9f, 1};
    Frames(1);
    DropAt(f, {2, 0, 0}, {-6, -3.5f, 0});
    EXPECT_EQ(f.o->parent(), sofa->gameObject());
    EXPECT_EQ(f.o->localScale(), Vec3(0.9f, 0.9f, 1));
    EXPECT_EQ(f.cm->lastInteractedWithObject.get(), sofa->gameObject());
    EXPECT_EQ(ItemMover::stop, c.slides) << "a slide holds the lock until it ends";
    Seconds(0.55f);
    // The slide ends at the area's own y, -1, not at its top edge.
    EXPECT_NEAR(f.o->position().y, c.areaY == 0 ? 0 : c.areaY, 1e-4f);
    EXPECT_FALSE(ItemMover::stop);
    eng::Engine::Get().Destroy(f.o);
    eng::Engine::Get().Destroy(sofa->gameObject());
    Frames(1);
  }
}

TEST_F(CharacterTest, GroundUnderTheFeetKeepsItThereUnderTheGroundsParent) {
  Figure f = MakeCharacter("Kid", {-6, -3.5f, 0});
  SceneObject* room = Make("Room");
  // Gives the ground a parent made in this test, so the check can tell being placed beside the
  // ground from being placed under it.
  grounds[0]->SetParent(room, true);
  Frames(1);
  // Switched off by hand, as sitting down would leave them, so that the check at the end sees the
  // landing turn them on again.
  for (auto* h : f.hands) h->GetComponent<eng::Collider2D>()->SetEnabled(false);
  DropAt(f, {3, -4.4f, 0}, {-6, -3.5f, 0});
  EXPECT_EQ(f.o->parent(), room);
  EXPECT_EQ(f.o->position(), Vec3(3, -4.4f, 0)) << "stays where released";
  EXPECT_FALSE(ItemMover::stop);
  EXPECT_EQ(LogLinesWith("OnGround"), 1);
  for (auto* h : f.hands)
    EXPECT_TRUE(h->GetComponent<eng::Collider2D>()->enabled()) << "its hands take items again";
}

TEST_F(CharacterTest, WithoutAnimationChangesItNeverSitsEvenOnAPoint) {
  Figure f = MakeCharacter("Kid", {-6, -3.5f, 0});
  PlacingObjectData* chair = MakeArea("Chair", {2, -3.5f, 0}, {1, 1}, 1);
  f.cm->arrayOfAreasToCollideWith.emplace_back(chair->gameObject()->GetComponent<eng::Collider2D>());
  // Rules out the seat even though it is in the list and the feet are exactly on its point. The
  // parent is then the ground object itself, unlike an ordinary ground landing, which uses the
  // ground's parent.
  f.cm->isAllowToChangeAnimation = false;
  Frames(1);
  DropAt(f, chair->arrayOfPoints[0]->position(), {-6, -3.5f, 0});
  EXPECT_EQ(chair->arrayOfPoints[0]->childCount(), 0u);
  EXPECT_EQ(f.o->parent(), grounds[1]) << "the ground right there takes it directly";
  EXPECT_FALSE(ItemMover::stop);
}

// --- nowhere to land: the reset -------------------------------------------------------------

TEST_F(CharacterTest, NothingBelowSendsItToTheBarOrBackToWhereTheDragBegan) {
  // Where the drag began decides the outcome: starts at y -5.2 and -5.14 lead to the bar, one at
  // -3.5 leads back into the room. The boundary lies somewhere between the last two.
  struct Case {
    Vec3 from;
    bool toBar;
  } cases[] = {{{3, -5.2f, 0}, true}, {{3, -5.14f, 0}, true}, {{2, -3.5f, 0}, false}};
  for (const auto& c : cases) {
    Figure f = MakeCharacter("Kid", {-6, -3.5f, 0});
    // Released at x 40, the character is nearest to the stand at 34, which is taken, then to the
    // one at 30, then to the one at 0. Seen from the drag's start at x 3 the stand at 0 would be
    // nearest, so this layout also shows that distance is measured from the release position.
    CharacterBarController* bar = MakeBar({{30, -7, 0}, {34, -7, 0}, {0, -7, 0}});
    bar->CharacterScalingUpFactor = 0.6f;
    Make("Parked", {}, bar->arrayOfStandingPoints[1].get());  // the nearest is taken
    Frames(1);
    int resets = LogLinesWith("Resetting the Character Position.");
    // Tilted on purpose, so that the check for a zero angle proves the reset straightens it.
    f.o->SetEulerAngles({0, 0, 20});
    DropAt(f, {40, 0, 0}, c.from);  // over empty sky, nothing below
    EXPECT_EQ(LogLinesWith("Resetting the Character Position.") - resets, 1) << c.from.y;
    // Parked it takes the bar's up-scale; put back in the room it keeps its room size.
    EXPECT_EQ(f.o->localScale(), c.toBar ? Vec3(0.6f, 0.6f, 1) : f.cm->originalScale) << c.from.y;
    EXPECT_NEAR(f.o->eulerAngles().z, 0, 1e-3f);
    EXPECT_FALSE(ItemMover::stop);
    if (c.toBar) {
      SceneObject* p = bar->arrayOfStandingPoints[0].get();  // free and nearer than point 2 to where it is
      EXPECT_EQ(f.o->parent(), p);
      EXPECT_EQ(f.o->localPosition(), Vec3(0, 0, 0));
      EXPECT_TRUE(f.cm->isInCharacterBar);
      EXPECT_EQ(f.o->GetComponent<eng::SpriteRenderer>()->sortingLayerName, names::kCharacterSortingLayer);
      EXPECT_EQ(f.o->GetComponent<eng::SpriteRenderer>()->sortingOrder, 1) << "its first lowest order";
    } else {
      EXPECT_EQ(f.o->position(), c.from);
      // The reset runs the drop a second time from the old position. The ground there accepts it,
      // so there is no second reset line in the log.
      EXPECT_EQ(f.o->parent(), grounds[1]->parent()) << "dropped once more, onto the ground there; parent "
                                                     << (f.o->parent() ? f.o->parent()->Path() : "");
      EXPECT_FALSE(f.cm->isInCharacterBar);
    }
    eng::Engine::Get().Destroy(f.o);
    eng::Engine::Get().Destroy(bar->gameObject());
    // The stands are not children of the bar's holder and have to be destroyed one by one, or they
    // would still be there in the next case.
    for (auto& p : bar->arrayOfStandingPoints) eng::Engine::Get().Destroy(p.get());
    Frames(1);
  }
}

TEST_F(CharacterTest, NothingAtTheStartEitherLeavesItThereAfterOneRetry) {
  Figure f = MakeCharacter("Kid", {-6, -3.5f, 0});
  Frames(1);
  int resets = LogLinesWith("Resetting the Character Position.");
  // Both the release point and the start are over empty sky. The first drop resets to (40, 3), the
  // drop from there finds nothing either and resets again, and then it must stop: two log lines,
  // not an endless loop.
  DropAt(f, {40, 0, 0}, {40, 3, 0});
  EXPECT_EQ(LogLinesWith("Resetting the Character Position.") - resets, 2) << "one retry, no third attempt";
  EXPECT_EQ(f.o->position(), Vec3(40, 3, 0));
  EXPECT_FALSE(ItemMover::stop);
  // The same drop again. Four lines in total mean that it got its own retry; a guard left set by
  // the first drop would cut it short.
  DropAt(f, {40, 0, 0}, {40, 3, 0});
  EXPECT_EQ(LogLinesWith("Resetting the Character Position.") - resets, 4)
      << "the guard is cleared for the next drop";
}

TEST_F(CharacterTest, AFullBarDoesNotLoseTheCharacter) {
  Figure f = MakeCharacter("Kid", {-6, -3.5f, 0});
  CharacterBarController* bar = MakeBar({{30, -7, 0}});
  // Takes the bar's one stand. The start at y -5.3 would otherwise send the character there, so
  // this forces the fallback to the start position.
  Make("Parked", {}, bar->arrayOfStandingPoints[0].get());
  Frames(1);
  DropAt(f, {40, 0, 0}, {3, -5.3f, 0});
  EXPECT_EQ(f.o->parent(), nullptr);
  EXPECT_EQ(f.o->position(), Vec3(3, -5.3f, 0)) << "back where the drag began";
  EXPECT_FALSE(f.cm->isInCharacterBar);
  EXPECT_FALSE(ItemMover::stop);
}

// --- hands ----------------------------------------------------------------------------------

TEST_F(CharacterTest, HandItemsFallOnlyWhenTheAreaAsksForIt) {
  for (bool letGo : {true, false}) {
    Figure f = MakeCharacter("Kid", {-6, -3.5f, 0});
    Interactable* apple = GiveApple(f, 1);
    PlacingObjectData* bed = MakeArea("Bed", {2, 0, 0}, {2, 1}, 1);
    // The flag belongs to the area, not to the character: the same drop empties the hands or
    // leaves them alone depending on where it lands.
    bed->ResetHandItemsOnPlace = letGo;
    f.cm->arrayOfAreasToCollideWith.emplace_back(bed->gameObject()->GetComponent<eng::Collider2D>());
    Frames(1);
    EXPECT_EQ(f.cm->HeldItem(1), apple->gameObject());
    DragTo(Grip(f), bed->arrayOfPoints[0]->position() + Vec3(0, 1, 0), 0.8f);
    EXPECT_EQ(f.o->parent(), bed->arrayOfPoints[0].get());
    if (letGo) {
      EXPECT_EQ(f.cm->HeldItem(1), nullptr);
      // Leaving the hand is not enough, as the apple could still hang elsewhere under the
      // character and move along with it.
      EXPECT_FALSE(apple->gameObject()->IsChildOf(f.o));
      EXPECT_NEAR(apple->gameObject()->position().y, grounds[2]->position().y, 1e-3f)
          << "it fell by its own drop";
    } else {
      EXPECT_EQ(f.cm->HeldItem(1), apple->gameObject()) << "without the flag it stays in the hand";
    }
    eng::Engine::Get().Destroy(f.o);
    eng::Engine::Get().Destroy(apple->gameObject());
    eng::Engine::Get().Destroy(bed->gameObject());
    Frames(1);
  }
}

TEST_F(CharacterTest, HandSortingEventsOnlyLatchUntilReset) {
  struct Step {
    const char* op;
    const char* arg;
  };
  // The first hand event latches and later ones are ignored until a reset: right "0" followed by
  // left "1" keeps the lowest order. The argument "1" picks the highest order, while "0" and "x"
  // both pick the lowest. A reset opens the latch but keeps the order already worked out, and an
  // unknown event changes nothing.
  struct Case {
    std::vector<Step> steps;
    bool latched;
    bool highest;  // the order the latched event worked out
  } cases[] = {
      {{{"ChangeLeftHandSorting", "1"}}, true, true},
      {{{"ChangeRightHandSorting", "0"}, {"ChangeLeftHandSorting", "1"}}, true, false},
      {{{"ChangeLeftHandSorting", "1"}, {"ResetMyAnimatorEventValues", ""}, {"ChangeRightHandSorting", "x"}},
       true,
       false},
      {{{"ChangeLeftHandSorting", "1"}, {"ResetMyAnimatorEventValues", ""}}, false, true},
      {{{"SomethingElse", "1"}}, false, false},
  };
  Figure f = MakeCharacter("Kid", {20, 20, 0});
  Frames(1);
  int high = f.cm->GetHighestSortingOrder(), low = f.cm->GetLowesetSortingOrder();
  // If both orders were equal, the cases below could not tell which one an event had picked.
  ASSERT_NE(high, low);
  for (const auto& c : cases) {
    f.cm->ResetMyAnimatorEventValues();
    // A value no event produces, so that an untouched field can be recognised after the unknown
    // event.
    f.cm->lastHandSortingOrder = -99;
    for (const auto& s : c.steps) f.cm->OnAnimationEvent(s.op, s.arg);
    EXPECT_EQ(f.cm->animationEventLatched(), c.latched) << c.steps[0].op;
    int expected = c.steps[0].op == std::string("SomethingElse") ? -99 : (c.highest ? high : low);
    EXPECT_EQ(f.cm->lastHandSortingOrder, expected);
  }
  // The events only work out an order and store it. Comparing the renderers before and after makes
  // sure that it is not applied to any of them.
  std::vector<int> orders;
  for (auto* r : f.cm->Renderers()) orders.push_back(r->sortingOrder);
  f.cm->OnAnimationEvent("ResetMyAnimatorEventValues", "");
  f.cm->OnAnimationEvent("ChangeLeftHandSorting", "1");
  std::vector<int> after;
  for (auto* r : f.cm->Renderers()) after.push_back(r->sortingOrder);
  EXPECT_EQ(orders, after) << "no sorting order changes";
}

TEST_F(CharacterTest, WorldSortingLeavesCharactersInTheBarOrOnPointsAlone) {
  Figure f = MakeCharacter("Kid", {2, -3.5f, 0});
  // Stands within the character's body box, so that sorting the cup has the character to deal with
  // as well.
  Interactable* cup = MakeItem("Cup", {2, -3.2f, 0}, {0.6f, 0.6f}, 40);
  Frames(1);
  struct Case {
    bool inBar, onPoint, sorted;
  } cases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
  for (const auto& c : cases) {
    // Puts the character back on its own sorting layer before each case, since the last one moves
    // it to the default layer. That layer is what the check reads.
    f.cm->ChangeMySortingOrderAccordingToGround(50, names::kCharacterSortingLayer);
    f.cm->isInCharacterBar = c.inBar;
    f.cm->ChildOfPAO = c.onPoint;
    // The call is made on the cup, yet it is the character that is examined. It may be re-sorted
    // when it is neither in the bar nor on a point; either flag alone is enough to leave it
    // untouched.
    cup->ChangeMySortingOrderAccordingToWorld();
    auto* body = f.o->GetComponent<eng::SpriteRenderer>();
    EXPECT_EQ(body->sortingLayerName == names::kDefaultSortingLayer, c.sorted) << c.inBar << c.onPoint;
  }
}

}  // namespace
}  // namespace game::test
