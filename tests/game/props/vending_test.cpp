// The vending machine: choose, blink, flap, copy and close timing, the button that disarms on the
// dispense, the guards, copies that carry their reset and their start from the first moment, and
// the cap on the copies lying about; the button pressed before a choice.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/Tweens.h"
#include "game/common/Locks.h"
#include "game/props/VendingMachine.h"
#include "tests/game/props/PropsFixture.h"

namespace game::test {
namespace {

// A machine with two items in its window, a button and an open and a closed flap. Tests either go
// through touches, where a choice arms the button and the button starts the timed dispense, or
// call MakeCopy directly to skip choice and timing.
class VendingTest : public PropsFixture {
 protected:
  void SetUp() override {
    PropsFixture::SetUp();
    SceneObject* m = Make("Machine", {5, -1, 0});
    // Icon and template are made in pairs and handed over in the same order below, since the
    // chosen index is what picks the object to copy.
    for (int i = 0; i < 2; ++i) {
      SceneObject* icon = Make("Icon" + std::to_string(i), items[i], m);
      AddBox(icon, {0.6f, 0.8f}, true);
      icons.push_back(icon);
      Interactable* t = MakeItem("Template" + std::to_string(i), {-8.0f - i, 3, 0}, {0.6f, 0.6f}, 5);
      // The templates stay inactive and far to the left, at x = -8 and x = -9, so they cannot be
      // touched or mistaken for a copy.
      t->gameObject()->SetActive(false);
      templates.push_back(t->gameObject());
    }
    button = Make("Button", buttonAt, m);
    buttonSprite = AddSprite(button, {0.5f, 0.5f}, 6);
    AddBox(button, {0.6f, 0.6f}, true);
    open = Make("Open", {5, -2, 0}, m);
    close = Make("Close", {5, -2, 0}, m);
    out = Make("Out", {5, -2.2f, 0}, m);
    machine = m->AddComponent<VendingMachine>();
    for (SceneObject* icon : icons)
      machine->ItemsInMachine.emplace_back(icon->GetComponent<eng::Collider2D>());
    for (SceneObject* t : templates) machine->ObjectsToGenerate.emplace_back(t);
    machine->ButtonToGenerate = button;
    machine->instantiationPosition = out;
    machine->Open = open;
    machine->Close = close;
    machine->dropSound = TestClip("drop");
    Frames(2);
  }
  const Vec3 items[2] = {{4.5f, 0.5f, 0}, {5.5f, 0.5f, 0}};
  const Vec3 buttonAt{6.3f, 0.2f, 0};
  std::vector<SceneObject*> icons, templates;
  SceneObject *button = nullptr, *open = nullptr, *close = nullptr, *out = nullptr;
  eng::SpriteRenderer* buttonSprite = nullptr;
  VendingMachine* machine = nullptr;
};

// Times count from the tap on the button: at 0.4 s no copy, at 0.55 s one copy with the flap still
// open, at 1.55 s the flap closed again, as half a second plus one second have passed.
TEST_F(VendingTest, ChooseBlinkDispenseInHalfASecondAndCloseASecondLater) {
  sound->buttonClick = TestClip("click");
  EXPECT_FALSE(open->activeSelf());
  EXPECT_TRUE(close->activeSelf());
  Tap(buttonAt);
  EXPECT_EQ(machine->Copies().size(), 0u) << "the button does nothing before a choice";
  Press(items[1]);
  EXPECT_EQ(machine->selectedItem(), 1);
  EXPECT_TRUE(machine->armed());
  EXPECT_TRUE(CameraController::stop) << "the view holds while the finger chooses";
  Lift(items[1]);
  EXPECT_FALSE(CameraController::stop);
  Press(items[1]);  // chosen again: still one blink on the button
  Lift(items[1]);
  EXPECT_EQ(eng::Tweens::Count(buttonSprite), 1);
  // Long enough for the blink to have moved the colour visibly away from white.
  Seconds(0.4f);
  EXPECT_NE(buttonSprite->color, eng::Color::White()) << "it blinks towards red";
  Tap(buttonAt);
  EXPECT_FALSE(machine->armed()) << "the dispense disarms the button";
  EXPECT_EQ(buttonSprite->color, eng::Color::White());
  // The tween has to end along with the colour reset, or it would go on tinting a button that is
  // no longer armed.
  EXPECT_EQ(eng::Tweens::Count(buttonSprite), 0);
  EXPECT_TRUE(open->activeSelf());
  EXPECT_FALSE(close->activeSelf());
  Seconds(0.4f);
  EXPECT_EQ(machine->Copies().size(), 0u) << "nothing before half a second";
  Seconds(0.15f);
  ASSERT_EQ(machine->Copies().size(), 1u);
  EXPECT_TRUE(open->activeSelf());
  Seconds(1.0f);
  EXPECT_FALSE(open->activeSelf()) << "the flap closes a second after the copy";
  EXPECT_TRUE(close->activeSelf());
  Tap(buttonAt);
  // Longer than the half-second delay, so a second dispense would have produced its copy by now.
  Seconds(0.7f);
  EXPECT_EQ(machine->Copies().size(), 1u) << "one choice, one dispense";
  EXPECT_FALSE(templates[1]->activeSelf()) << "the template never moves out";
  EXPECT_NEAR(templates[1]->position().x, -9.0f, 1e-5f);
}

// The flags and the sorting order are read before a frame has run, so they have to be set inside
// MakeCopy itself and not by a later update.
TEST_F(VendingTest, ACopyCarriesItsResetAndItsStartFromTheFirstMoment) {
  SceneObject* copy = machine->MakeCopy(0);
  ASSERT_NE(copy, nullptr);
  auto* item = copy->GetComponent<Interactable>();
  EXPECT_TRUE(item->deleteOnReset);
  EXPECT_TRUE(item->isAllowToDrag);
  // 5 is the order the template was given in SetUp.
  EXPECT_EQ(item->initialSortingOrder(), 5) << "recorded before its drop, not left unset";
  Seconds(0.7f);
  // The tolerance accepts a resting height from -3.1 to -1.9.
  EXPECT_NEAR(copy->position().y, -2.5f, 0.6f) << "it dropped onto the floor";
  EXPECT_FALSE(ItemMover::stop);
  item->ResetMe();
  Frames(2);
  EXPECT_EQ(machine->Copies().size(), 0u) << "a reset copy goes away";
}

// The button pressed before anything is chosen clicks and makes the items in the window hop (grow
// a little and back, once, however often it is pressed), and dispenses nothing.
TEST_F(VendingTest, TheButtonBeforeAChoiceClicksAndTheItemsHop) {
  sound->buttonClick = TestClip("click");
  // Taken before the first press, as a scale read during the hop would be no measure of rest.
  const Vec3 rest = icons[0]->localScale();
  Press(buttonAt);
  EXPECT_EQ(E().audio().PlayCount("click"), 1);
  EXPECT_TRUE(CameraController::stop) << "the press is the machine's";
  Lift(buttonAt);
  Press(buttonAt);  // again mid-hop: the hop does not grow on itself
  Lift(buttonAt);
  float biggest = 0;
  // The hop's peak falls between frames that are not known beforehand, so the scale is sampled
  // over 30 frames and the largest kept. A second press that grew the already enlarged icon would
  // push this above one growth factor.
  for (int f = 0; f < 30; ++f) {
    Frames(1);
    biggest = std::max(biggest, icons[0]->localScale().x);
  }
  EXPECT_NEAR(biggest, rest.x * VendingMachine::kHopGrowth, 0.02f);
  for (SceneObject* icon : icons)
    EXPECT_NEAR(glm::distance(icon->localScale(), rest), 0, 1e-4f) << "back at rest";
  EXPECT_EQ(machine->Copies().size(), 0u);
  EXPECT_FALSE(machine->armed());
  EXPECT_FALSE(CameraController::stop);
  GameManager::Instance().ForUI = true;  // a popup: the button is not there for the child
  Tap(buttonAt);
  GameManager::Instance().ForUI = false;
  // Both plays come from the two presses at the start; the tap under the popup adds none.
  EXPECT_EQ(E().audio().PlayCount("click"), 2);
}

TEST_F(VendingTest, TheGuardsChooseNothingAndLeaveTheViewAlone) {
  struct Case {
    const char* what;
    bool ui, miniGame, carrying;
  };
  for (const Case& c : {Case{"popup", true, false, false}, Case{"mini-game", false, true, false},
                        Case{"a drag in progress", false, false, true}}) {
    GameManager::Instance().ForUI = c.ui;
    GameManager::Instance().ForMiniGame = c.miniGame;
    Interactable* cup = nullptr;
    if (c.carrying) {
      // A cup lies over the window: the touch that picks it up chooses nothing.
      cup = MakeItem("Cup", items[0], {0.6f, 0.6f}, 20);
      Frames(1);
      // The cup is made with sorting order 20 and lies over the icon, so it, not the window,
      // should get this touch; the assertion below makes sure of it.
      Press(items[0]);
      ASSERT_EQ(ItemMover::selectedItem.get(), cup->gameObject());
    } else {
      Press(items[0]);
      EXPECT_FALSE(CameraController::stop) << c.what;
    }
    // -1 stands for no choice.
    EXPECT_EQ(machine->selectedItem(), -1) << c.what;
    EXPECT_FALSE(machine->armed()) << c.what;
    Lift(items[0]);
    GameManager::Instance().ForUI = false;
    GameManager::Instance().ForMiniGame = false;
    // Clears the window again so that a leftover cup cannot take a later touch.
    if (cup) E().Destroy(cup->gameObject());
    Seconds(0.5f);
  }
}

// Fills the machine to its cap of 3, holds one copy and asks for a fourth, then dispenses in quick
// succession to see that the cap still holds.
TEST_F(VendingTest, NeverMoreCopiesThanTheCapAndNeverOneOutOfAHand) {
  machine->maxCopies = 3;
  std::vector<SceneObject*> made;
  for (int i = 0; i < 3; ++i) {
    made.push_back(machine->MakeCopy(i % 2));
    Seconds(0.6f);
  }
  // The child holds one copy of the pile; the next dispense takes the oldest of the others.
  eng::test::TouchDownWorld(made[0]->position());
  Frames(1);
  // The copies fall to the same place, so the touch may pick up a different one than made[0]. The
  // test reads which one is held and works out the oldest of the rest: made[1] if made[0] is in
  // the hand, otherwise made[0].
  SceneObject* held = ItemMover::selectedItem.get();
  ASSERT_NE(held, nullptr);
  SceneObject* oldestAtRest = held == made[0] ? made[1] : made[0];
  machine->MakeCopy(0);
  Frames(1);
  auto live = machine->Copies();
  EXPECT_EQ(live.size(), 3u);
  EXPECT_TRUE(std::find(live.begin(), live.end(), held) != live.end()) << "the one in the hand stays";
  // The removed copy's pointer is just compared with the live list; it must not be dereferenced,
  // as its object may be gone.
  EXPECT_TRUE(std::find(live.begin(), live.end(), oldestAtRest) == live.end())
      << "the oldest at rest made room";
  eng::test::TouchUpWorld(made[0]->position());
  Seconds(0.6f);
  // Ten copies at 0.1 s apart come faster than the 0.6 s allowed for a drop elsewhere in this
  // test, so room has to be made while earlier ones may still be falling.
  for (int i = 0; i < 10; ++i) {
    machine->MakeCopy(1);
    Seconds(0.1f);
  }
  EXPECT_LE(machine->Copies().size(), 3u);
  // Copies removed along the way must not leave the drag lock held.
  EXPECT_FALSE(ItemMover::stop);
}

}  // namespace
}  // namespace game::test
