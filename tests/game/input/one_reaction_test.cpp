// One tap, one reaction: every kind of prop that takes a touch, tapped alone, with a draggable
// lying over it, with one lying under it, and with a popup open. The drag controller decides
// first (what can be carried under the finger goes into the hand and no prop starts anything),
// a popup owns the whole screen, and a prop tapped alone answers once.
#include <functional>
#include <string>
#include <tuple>

#include "engine/anim/AnimationPlayer.h"
#include "engine/audio/AudioMixer.h"
#include "game/characters/HandlingTwoItems.h"
#include "game/common/GameManager.h"
#include "game/containers/CellDoorHandler.h"
#include "game/containers/CurtainHandler.h"
#include "game/containers/ForBaking.h"
#include "game/containers/LockerObject.h"
#include "game/garden/WaterCanFill.h"
#include "game/input/TouchController.h"
#include "game/minigames/WindowMiniGame.h"
#include "game/props/Flush.h"
#include "game/props/HingeMachinesObjects.h"
#include "game/props/JucierMachine.h"
#include "game/props/ObjectGenerator.h"
#include "game/props/StateChangerObject.h"
#include "game/props/SwitcherObject.h"
#include "game/props/VendingMachine.h"
#include "game/shell/DoorScripts.h"
#include "game/shell/GarageDoor.h"
#include "tests/game/containers/container_fixture.h"

namespace game::test {
namespace {

// The prop's answer to a tap, read as a string of its state: a reaction changes it.
using State = std::function<std::string()>;

// Every prop below is built around the tap point (0, 1) and draws at order 30.
const Vec3 kTap{0, 1, 0};
// The toys of the parameterised test are placed 20 either side of this: order 10 lies under a prop
// and order 50 over it. A prop part built with another order has to stay between those two, or the
// "over" and "under" cases no longer mean what they say.
constexpr int kPropOrder = 30;

// The builders in kKinds are free lambdas that receive the fixture by reference, so whatever they
// use has to be public here. The using-declarations and the small wrappers put the inherited
// helpers within their reach.
class OneReactionFixture : public ContainerFixture {
 public:
  using ContainerFixture::Make;
  using ContainerFixture::MakeItem;
  int PlayCount(const std::string& clip) { return E().audio().PlayCount(clip); }
  // Builds a child that sits exactly on its parent: the local position is zeroed after creation,
  // so moving the parent is enough to place it. With `box` the touch box gets the size of the
  // sprite; without it the picture is given no box here.
  SceneObject* Picture(const std::string& name, SceneObject* parent, Vec2 size, bool box) {
    SceneObject* o = Make(name, {}, parent);
    o->SetLocalPosition({0, 0, 0});
    AddSprite(o, size, kPropOrder);
    if (box) AddBox(o, size, true);
    return o;
  }
  LockerObject* Door() { return MakeDoor("Door", kTap - Vec3(1, 0, 0), nullptr); }
  LockerObject* Fridge() { return MakeFridge("Fridge", kTap, nullptr); }
  LockerObject* MakeFridgeAt(Vec3 at) { return MakeFridge("OvenDoor", at, nullptr); }
  SceneObject* CameraObject() { return camera; }
};

// `make` builds one prop in the running test's scene and hands back a reader for its state. The
// readers capture raw pointers to components or the fixture itself, so a reader must not be called
// once that test's scene is gone.
struct PropKind {
  const char* name;
  std::function<State(OneReactionFixture&)> make;
};

std::string Str(bool b) { return b ? "1" : "0"; }

// Each entry is run in all four settings, as the suite takes its range from the array's size. The
// position matters too: the mini-game test at the end picks the switch as kKinds[5], so an entry
// inserted above the switch shifts that index.
const PropKind kKinds[] = {
    {"door that swings",
     [](OneReactionFixture& f) -> State {
       LockerObject* l = f.Door();
       return [l] { return std::to_string(static_cast<int>(l->CurrentState())); };
     }},
    {"cupboard with pictures",
     [](OneReactionFixture& f) -> State {
       LockerObject* l = f.Fridge();
       return [l] { return std::to_string(static_cast<int>(l->CurrentState())); };
     }},
    {"curtain",
     [](OneReactionFixture& f) -> State {
       SceneObject* handler = f.Make("Curtains", kTap);
       SceneObject* picture = f.Picture("Curtain", handler, {2, 1.6f}, false);
       picture->AddComponent<eng::AnimationPlayer>();
       auto* c = handler->AddComponent<CurtainHandler>();
       c->CurtainObject = picture;
       return [c] { return std::to_string(static_cast<int>(c->CurrentState())); };
     }},
    {"cage gate",
     [](OneReactionFixture& f) -> State {
       SceneObject* cage = f.Make("Cage", kTap);
       SceneObject* gate = f.Picture("Gate", cage, {1.4f, 1.6f}, false);
       SceneObject* shut = f.Picture("Shut", cage, {1.4f, 1.6f}, true);
       SceneObject* open = f.Picture("Open", cage, {1.4f, 1.6f}, true);
       // Picture put this on the cage's centre, where both latches would lie under the finger.
       // Three units to the left, its 1.4 wide box spans x from -3.7 to -2.3, clear of the tap at
       // x = 0.
       open->SetLocalPosition({-3, 0, 0});  // the open latch lies elsewhere
       auto* c = cage->AddComponent<CellDoorHandler>();
       c->Gate = gate;
       c->OpenState = open->GetComponent<eng::Collider2D>();
       c->CloseState = shut->GetComponent<eng::Collider2D>();
       c->isOpen = false;
       return [c] { return Str(c->shownOpen()); };
     }},
    {"oven with food behind its shut door",
     [](OneReactionFixture& f) -> State {
       SceneObject* oven = f.Make("Oven", kTap);
       AddSprite(oven, {1.5f, 1.5f}, kPropOrder);
       AddBox(oven, {1.5f, 1.5f}, true);
       SceneObject* inside = f.Make("Inside", kTap + Vec3(0, 3, 0));
       f.Make("Chicken", {}, inside);
       auto* b = oven->AddComponent<ForBaking>();
       b->OvenPlacingArea = inside;
       // The door is a LockerObject, which answers taps of its own, so it stands at (5, 1). Only
       // the oven's box is then left under the finger.
       b->ovenDoor = f.MakeFridgeAt(kTap + Vec3(5, 0, 0));
       b->Chicken = AddSprite(f.Make("Glow", kTap + Vec3(0, 3, 0)), {1, 1}, kPropOrder);  // browns for 4 s
       return [b] { return Str(b->baking()); };
     }},
    {"switch",
     [](OneReactionFixture& f) -> State {
       SceneObject* o = f.Make("Lamp", kTap);
       AddSprite(o, {1, 1}, kPropOrder);
       AddBox(o, {1, 1});
       auto* s = o->AddComponent<SwitcherObject>();
       return [s] { return Str(s->isOn()); };
     }},
    {"tap-to-change picture",
     [](OneReactionFixture& f) -> State {
       SceneObject* o = f.Make("Picture", kTap);
       AddSprite(o, {1, 1}, kPropOrder);
       AddBox(o, {1, 1});
       auto* c = o->AddComponent<StateChangerObject>();
       // Two different sprites, so that a tap has another picture to go to. The reader looks at
       // the touch counter and not at the sprite shown.
       c->arrayOfSpritesToChangeWith = {TestSprite({1, 1}, {0.5f, 0.5f}, "a"),
                                        TestSprite({1, 1}, {0.5f, 0.5f}, "b")};
       return [c] { return std::to_string(c->touchCount); };
     }},
    {"generator",
     [](OneReactionFixture& f) -> State {
       SceneObject* o = f.Make("Basket", kTap);
       AddSprite(o, {1.2f, 1}, kPropOrder);
       AddBox(o, {1.2f, 1});
       // The fruit is something that can be carried. It is kept at (4, 1) because under the finger
       // the drag controller would take it, and the basket would not answer even when tapped
       // alone.
       Interactable* fruit = f.MakeItem("Fruit", kTap + Vec3(4, 0, 0));
       auto* g = o->AddComponent<ObjectGenerator>();
       g->arrayOfObjectsHolding.emplace_back(fruit->gameObject());
       g->isObjectToHideAutoAtStart = true;
       return [g] { return std::to_string(g->currentIndexToActive); };
     }},
    {"juicer with a fruit in it",
     [](OneReactionFixture& f) -> State {
       SceneObject* o = f.Make("Juicer", kTap);
       AddSprite(o, {1.2f, 1.2f}, kPropOrder);
       AddBox(o, {1.2f, 1.2f}, true);
       SceneObject* jugSpot = f.Make("JugSpot", kTap + Vec3(4, 0, 0));
       f.Make("Jug", {}, jugSpot);
       SceneObject* top = f.Make("Top", kTap + Vec3(0, 3, 0));
       f.Make("Fruit", {}, top)->tag = "Orange";
       auto* j = o->AddComponent<JucierMachine>();
       j->myChild = jugSpot;
       j->JucierChild = top;
       return [j] { return Str(j->isEmpty); };
     }},
    {"empty juicer (answers with a whirr)",
     [](OneReactionFixture& f) -> State {
       SceneObject* o = f.Make("EmptyJuicer", kTap);
       AddSprite(o, {1.2f, 1.2f}, kPropOrder);
       AddBox(o, {1.2f, 1.2f}, true);
       auto* j = o->AddComponent<JucierMachine>();
       j->myChild = f.Make("JugSpot", kTap + Vec3(4, 0, 0));
       j->JucierChild = f.Make("Top", kTap + Vec3(0, 3, 0));
       j->emptyTapSound = TestClip("whirr");
       // The reaction is read from the audio side: one more play of the clip changes the string.
       // The name counted here must match the one given to TestClip above.
       return [&f] { return std::to_string(f.PlayCount("whirr")); };
     }},
    {"oven with nothing to bake (its knobs click)",
     [](OneReactionFixture& f) -> State {
       SceneObject* oven = f.Make("IdleOven", kTap);
       AddSprite(oven, {1.5f, 1.5f}, kPropOrder);
       AddBox(oven, {1.5f, 1.5f}, true);
       auto* b = oven->AddComponent<ForBaking>();
       b->OvenPlacingArea = f.Make("Inside", kTap + Vec3(0, 3, 0));
       b->ovenDoor = f.MakeFridgeAt(kTap + Vec3(5, 0, 0));
       b->idleTapSound = TestClip("knob");
       return [&f] { return std::to_string(f.PlayCount("knob")); };
     }},
    {"lamp handle taken through the touch selector",
     [](OneReactionFixture& f) -> State {
       // The handle gets its press through the touch selector and not from the touch directly, so
       // the scene needs a TouchController for this prop to answer at all.
       f.Make("Selector")->AddComponent<TouchController>();
       SceneObject* head = f.Picture("LampHead", f.Make("Arm", kTap), {1, 1}, true);
       auto* h = head->AddComponent<HingeMachinesObjects>();
       h->IK_CCD = f.Make("Target", kTap);
       return [h] { return Str(h->steering()); };
     }},
    {"garden tap",
     [](OneReactionFixture& f) -> State {
       SceneObject* o = f.Make("Tap", kTap);
       // The touch box is on this child while the component sits on the parent; TapToPress links
       // the two.
       SceneObject* handle = f.Picture("Handle", o, {1, 1}, true);
       auto* w = o->AddComponent<WaterCanFill>();
       w->TapToPress = handle;
       return [w] { return Str(w->isOn()); };
     }},
    {"garage shutter",
     [](OneReactionFixture& f) -> State {
       SceneObject* o = f.Make("Garage", {});
       SceneObject* shutter = f.Make("Shutter", kTap, o);
       AddSprite(shutter, {2, 1.5f}, kPropOrder);
       AddBox(shutter, {2, 1.5f}, true);
       auto* g = o->AddComponent<GarageDoor>();
       g->door = shutter;
       // Position and flag are joined so that a change in either counts as an answer.
       // std::to_string prints six decimals, so even the small step of a first frame shows up.
       return [g, shutter] { return std::to_string(shutter->localPosition().y) + Str(g->DoorState); };
     }},
    {"house door",
     [](OneReactionFixture& f) -> State {
       SceneObject* o = f.Make("House", kTap);
       SceneObject* shut = f.Picture("Shut", o, {1.5f, 2}, false);
       SceneObject* open = f.Picture("Open", o, {1.5f, 2}, false);
       auto* d = o->AddComponent<DoorScripts>();
       d->closeDoor = shut;
       d->openDoor.emplace_back(open);
       return [shut] { return Str(shut->activeSelf()); };
     }},
    {"toilet's flush",
     [](OneReactionFixture& f) -> State {
       SceneObject* o = f.Make("Toilet", kTap);
       AddSprite(o, {1.4f, 1.6f}, kPropOrder);
       AddBox(o, {1.4f, 1.6f}, true);
       auto* fl = o->AddComponent<Flush>();
       fl->waterLayer = f.Make("Swirl", {}, o);
       return [fl] { return Str(fl->canTap()); };
     }},
    {"vending machine's window",
     [](OneReactionFixture& f) -> State {
       // The machine stands one unit below the tap point so that its window, the icon, lies right
       // under the finger. The button is three units to the right and is not touched: only
       // choosing an item is tested, not buying it.
       SceneObject* m = f.Make("Machine", kTap + Vec3(0, -1, 0));
       SceneObject* icon = f.Make("Icon", kTap, m);
       AddSprite(icon, {0.8f, 0.9f}, kPropOrder);
       AddBox(icon, {0.8f, 0.9f}, true);
       SceneObject* button = f.Make("Button", kTap + Vec3(3, 0, 0), m);
       AddSprite(button, {0.6f, 0.6f}, kPropOrder);
       AddBox(button, {0.6f, 0.6f}, true);
       Interactable* tpl = f.MakeItem("Template", kTap + Vec3(-6, 2, 0));
       // The template can be carried like any other item, so it is switched off as well as placed
       // far from the tap, leaving the machine's window as the only thing to answer.
       tpl->gameObject()->SetActive(false);
       auto* v = m->AddComponent<VendingMachine>();
       v->ItemsInMachine.emplace_back(icon->GetComponent<eng::Collider2D>());
       v->ObjectsToGenerate.emplace_back(tpl->gameObject());
       v->ButtonToGenerate = button;
       return [v] { return std::to_string(v->selectedItem()); };
     }},
    {"pair item in a character's hand",
     [](OneReactionFixture& f) -> State {
       // The holding character lies under the finger too: the tap is the item's, not hers.
       Interactable* girl = f.MakeItem("Girl", kTap + Vec3(0, -0.6f, 0), {1.0f, 2.4f}, kPropOrder - 5);
       // The girl is 2.4 tall around y = 0.4, so she reaches from -0.8 to 1.6 and covers the tap
       // at y = 1. She draws at 25, the hand at 26 and the pair item at 30, which makes the item
       // the topmost of the three.
       SceneObject* hand = f.Make("Hand", kTap, girl->gameObject());
       AddSprite(hand, {0.3f, 0.3f}, kPropOrder - 4);
       SceneObject* point = f.Make("Point", kTap, hand);
       Interactable* basket = f.MakeItem("Basket", kTap + Vec3(5, 0, 0), {1.2f, 0.8f});
       HandlingTwoItems* items[2];
       for (int i = 0; i < 2; ++i) {
         // Both halves begin in the basket at (5, 1.4), away from the finger. The one with
         // startInHand is brought to the hand point, which is the tap point, during the frames the
         // test runs before it taps.
         SceneObject* o = f.Make(i == 0 ? "PairA" : "PairB", kTap + Vec3(5, 0.4f, 0), basket->gameObject());
         AddSprite(o, {0.6f, 0.9f}, kPropOrder);
         AddBox(o, {0.6f, 0.9f});
         items[i] = o->AddComponent<HandlingTwoItems>();
         items[i]->startInHand = i == 0;  // one in the hand is enough for the tap
         items[i]->handPoint = point;
       }
       // The link has to be set on both halves, as each one knows its partner only through its own
       // field.
       items[0]->MySecondBrother = items[1];
       items[1]->MySecondBrother = items[0];
       HandlingTwoItems* held = items[0];
       return [held] { return Str(held->isHanded); };
     }},
    {"repair game's start marker",
     [](OneReactionFixture& f) -> State {
       SceneObject* panel = f.Make("Panel", {0, 0, 10}, f.CameraObject());
       panel->SetActive(false);
       SceneObject* circle = f.Make("Circle", kTap);
       AddSprite(circle, {1, 1}, kPropOrder);
       AddBox(circle, {1, 1});
       auto* g = f.Make("Game")->AddComponent<WindowMiniGame>();
       g->MainObject = panel;
       g->Circle = circle;
       return [g] { return Str(g->MiniGameStarted); };
     }},
};

enum class Setting { Alone, DraggableOver, DraggableUnder, PopupOpen };
// Indexed by the value of Setting, so the names must stay in the order of the enumerators.
const char* kSettingNames[] = {"Alone", "DraggableOver", "DraggableUnder", "PopupOpen"};

class OneReaction : public OneReactionFixture,
                    public ::testing::WithParamInterface<std::tuple<size_t, Setting>> {
 protected:
  // GameManager is a singleton that outlives the test, so a popup flag left up would make the
  // props of the next test ignore their taps.
  void TearDown() override {
    GameManager::Instance().ForUI = false;
    ContainerFixture::TearDown();
  }
};

TEST_P(OneReaction, ATapGetsExactlyOneReaction) {
  const auto [kind, setting] = GetParam();
  State state = kKinds[kind].make(*this);
  Interactable* toy = nullptr;
  if (setting != Setting::Alone) {
    // Under gives 30 - 20 = 10, the other settings 30 + 20 = 50. The popup case therefore also has
    // a toy on top, so both a prop and something to carry are there to be wrongly woken.
    const int order = setting == Setting::DraggableUnder ? kPropOrder - 20 : kPropOrder + 20;
    toy = MakeItem("Toy", kTap, {0.8f, 0.8f}, order);
  }
  Frames(2);      // everything awake, started and ready (the oven sees its food behind the shut door)
  Seconds(1.0f);  // and at rest: the gate that shut at the start has arrived
  // Raised only after the scene has come to rest, so the popup can affect the tap but not the way
  // the props start up.
  if (setting == Setting::PopupOpen) GameManager::Instance().ForUI = true;
  const std::string before = state();

  eng::test::TouchDownWorld(kTap);
  Frames(1);
  // Read before the finger lifts, because a prop that is held, such as the lamp handle, shows its
  // answer while the touch is down.
  const std::string after = state();
  const int propReactions = after != before ? 1 : 0;
  // Compares with the toy itself, so another carriable object of the prop's own scene ending up in
  // the hand does not count as the pick-up.
  const int pickUps = toy && ItemMover::selectedItem.get() == toy->gameObject() ? 1 : 0;
  eng::test::TouchUpWorld(kTap);
  Frames(1);

  const int expected = setting == Setting::PopupOpen ? 0 : 1;
  // With a toy at order 10 under a switch at 30, the switch stays as it was (0) and the toy is
  // taken (1), which makes 1. The sum does not tell which side answered, so the checks below pin
  // that down for each setting.
  EXPECT_EQ(propReactions + pickUps, expected)
      << kKinds[kind].name << ": the prop answered " << propReactions << " time(s), the drag controller took "
      << pickUps << " (its state " << before << " -> " << after << ")";
  if (setting == Setting::Alone) {
    EXPECT_EQ(propReactions, 1) << kKinds[kind].name << " answers a tap of its own";
  }
  if (setting == Setting::DraggableOver || setting == Setting::DraggableUnder) {
    EXPECT_EQ(pickUps, 1) << "what can be carried under the finger is picked up, the prop stays as it was";
  }
  if (setting == Setting::PopupOpen) {
    // The popup closes: what the scene holds is what it held before (nothing of this touch).
    GameManager::Instance().ForUI = false;
    Seconds(0.1f);
    EXPECT_FALSE(ItemMover::stop) << "a touch the popup owned left the drag lock held";
  }
}

// Every kind is paired with every setting: 19 kinds times 4 settings give 76 cases.
INSTANTIATE_TEST_SUITE_P(EveryPropKind, OneReaction,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kKinds)),
                                            ::testing::Values(Setting::Alone, Setting::DraggableOver,
                                                              Setting::DraggableUnder, Setting::PopupOpen)),
                         [](const auto& info) {
                           std::string n = kKinds[std::get<0>(info.param)].name;
                           // GoogleTest does not accept spaces or punctuation in a case name, so
                           // "toilet's flush" becomes "toilet_s_flush_Alone". Two kinds must
                           // therefore still differ once their punctuation is replaced.
                           for (char& c : n) {
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return n + "_" + kSettingNames[static_cast<int>(std::get<1>(info.param))];
                         });

// A mini-game that owns the screen: it joins the touch order as the screen's owner.
struct MiniGameStandIn {
  int begins = 0;
  void OnTouchBegin(Vec3) { ++begins; }
};

TEST_F(OneReactionFixture, AMiniGameThatOwnsTheScreenTakesTheTouchAndNothingBehindItReacts) {
  State lamp = kKinds[5].make(*this);  // the switch
  Interactable* toy = MakeItem("Toy", kTap, {0.8f, 0.8f}, kPropOrder + 20);
  MiniGameStandIn game;
  // The touch order keeps a pointer to `game`, which lives on this function's stack, so it has to
  // be removed before the function returns. The checks in between are EXPECT and not ASSERT, so a
  // failing one still reaches the removal.
  MainScript::OnMouseDown.Add(&game, &MiniGameStandIn::OnTouchBegin, TouchTurn::ScreenOwner);
  Frames(2);
  GameManager::Instance().ForMiniGame = true;
  const std::string before = lamp();
  eng::test::TouchDownWorld(kTap);
  Frames(1);
  EXPECT_EQ(game.begins, 1);
  EXPECT_EQ(lamp(), before) << "the switch behind the mini-game answered";
  EXPECT_NE(ItemMover::selectedItem.get(), toy->gameObject()) << "the toy behind the mini-game was picked up";
  eng::test::TouchUpWorld(kTap);
  Frames(1);
  MainScript::OnMouseDown.Remove(&game, &MiniGameStandIn::OnTouchBegin);
  // The TearDown that clears a flag belongs to OneReaction, not to the fixture used here, so this
  // test lowers the one it raised.
  GameManager::Instance().ForMiniGame = false;
}

}  // namespace
}  // namespace game::test
