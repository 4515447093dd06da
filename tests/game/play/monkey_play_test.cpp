// A restless child: many quick random drags on the shipped scenes. Whatever happens, nothing may
// stay stuck, get lost off the room or end up sharing a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Services.h"
#include "game/characters/CharacterBarController.h"
#include "game/characters/ForHandItemTapped.h"
#include "game/characters/HandlingTwoItems.h"
#include "game/common/MainScript.h"
#include "game/containers/CellDoorHandler.h"
#include "game/containers/CurtainHandler.h"
#include "game/containers/ForBaking.h"
#include "game/containers/LockerObject.h"
#include "game/input/CameraController.h"
#include "game/minigames/RepairGame.h"
#include "game/placement/Interactable.h"
#include "game/placement/PlacingObjectData.h"
#include "game/props/Flush.h"
#include "game/props/JucierMachine.h"
#include "game/props/ObjectGenerator.h"
#include "game/props/StateChangerObject.h"
#include "game/props/SwitcherObject.h"
#include "game/props/VendingMachine.h"
#include "game/shell/BuildList.h"
#include "game/shell/GarageDoor.h"
#include "game/shell/OpenPopup.h"
#include "game/shell/ShellInvariants.h"
#include "tests/game/LockHelpers.h"
#include "tests/game/play/PlaySceneTest.h"

namespace game {
namespace {

using eng::SceneObject;
using eng::Vec3;

class MonkeyPlay : public PlaySceneTest, public ::testing::WithParamInterface<std::string> {
 protected:
  /// Where a finger taps each prop that opens, closes, switches, cycles or dispenses, as it looks
  /// now (an oven with nothing in it cannot be tapped at the moment and is left out).
  /// Where the props that open and close take a tap (lockers, curtains, the hutch, the oven).
  std::vector<Vec3> OpenerTaps() {
    std::vector<Vec3> out;
    auto centre = [&](const eng::Bounds& b) { out.push_back({b.center().x, b.center().y, 0}); };
    auto picture = [&](const SceneObject* o) {
      if (o && o->activeInHierarchy())
        if (const auto* sr = o->GetComponent<eng::SpriteRenderer>()) centre(sr->bounds());
    };
    for (LockerObject* l : E().FindComponents<LockerObject>()) {
      if (l->isAngleBased) {
        if (const auto* c = l->gameObject()->GetComponent<eng::Collider2D>()) centre(c->bounds());
      } else {
        picture(l->CloseStateImage.get());
        for (const auto& p : l->OpenStateImage) picture(p.get());
      }
    }
    for (CurtainHandler* c : E().FindComponents<CurtainHandler>()) picture(c->CurtainObject.get());
    for (CellDoorHandler* d : E().FindComponents<CellDoorHandler>())
      for (const eng::Collider2D* c : {d->OpenState.get(), d->CloseState.get()})
        if (c && c->gameObject()->activeInHierarchy()) centre(c->bounds());
    for (ForBaking* b : E().FindComponents<ForBaking>())
      if (b->myCollider && b->myCollider->isActiveAndEnabled()) centre(b->myCollider->bounds());
    return out;
  }
  /// Where every tap prop takes a tap.
  std::vector<Vec3> PropTaps() {
    std::vector<Vec3> all = OpenerTaps(), others = OtherPropTaps();
    all.insert(all.end(), others.begin(), others.end());
    return all;
  }
  /// Where every other tap prop takes a tap.
  std::vector<Vec3> OtherPropTaps() {
    std::vector<Vec3> out;
    auto centre = [&](const eng::Bounds& b) { out.push_back({b.center().x, b.center().y, 0}); };
    auto collider = [&](const eng::Component* c) {
      if (const auto* col = c->gameObject()->GetComponent<eng::Collider2D>()) centre(col->bounds());
    };
    for (auto* c : E().FindComponents<SwitcherObject>()) collider(c);
    for (auto* c : E().FindComponents<StateChangerObject>()) collider(c);
    for (auto* c : E().FindComponents<ObjectGenerator>()) collider(c);
    for (auto* c : E().FindComponents<JucierMachine>()) collider(c);
    for (auto* c : E().FindComponents<Flush>()) collider(c);
    for (auto* c : E().FindComponents<HandlingTwoItems>())
      if (c->isHanded) collider(c);
    for (auto* c : E().FindComponents<ForHandItemTapped>()) collider(c);
    for (auto* m : E().FindComponents<VendingMachine>()) {
      for (const auto& item : m->ItemsInMachine)
        if (item) centre(item->bounds());
      if (m->armed()) collider(m->ButtonToGenerate->GetComponent<eng::BoxCollider2D>());
    }
    return out;
  }
  /// Looks at x the way a swipe would, within the camera's limits.
  void LookAt(float x) {
    SceneObject* cam = eng::Camera::main()->gameObject();
    if (CameraController* cc = CameraController::instance.get())
      x = std::clamp(x, cc->minimum_CameraX, cc->maximum_CameraX);
    Vec3 p = cam->position();
    cam->SetPosition({x, p.y, p.z});
  }
  /// Opens everything that opens, so that what lies inside can be looked at.
  void OpenEverything() {
    for (LockerObject* l : E().FindComponents<LockerObject>()) l->CurrentState(lockerState::open);
    for (CurtainHandler* c : E().FindComponents<CurtainHandler>()) c->CurrentState(curtainState::open);
    for (CellDoorHandler* d : E().FindComponents<CellDoorHandler>())
      if (!d->shownOpen() && !d->sliding()) d->UnlockCell();
  }
};

TEST_P(MonkeyPlay, NothingIsStuckLostOrDoubledAfterManyRandomDrags) {
  Play(GetParam(), CharacterBarController::kMoveSeconds + 0.1f);
  std::mt19937 rng(20261223);
  auto pick = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  std::vector<Interactable*> items = E().FindComponents<Interactable>(true);
  // Hidden templates (the vending machine's) are copied, never carried.
  std::erase_if(
      items, [](Interactable* it) { return !it->gameObject()->activeInHierarchy() && !it->isAllowToDrag; });
  ASSERT_FALSE(items.empty());

  // Rooms with props that answer a tap get them tapped; rooms without (the garage) only drags.
  const bool hasProps = !OpenerTaps().empty() || !OtherPropTaps().empty();
  // (A locker that waits for a repair does not open to taps yet.)
  bool hasOpenings = !E().FindComponents<CurtainHandler>().empty();
  for (LockerObject* l : E().FindComponents<LockerObject>()) hasOpenings = hasOpenings || l->enabled();
  int pickedUp = 0, propTaps = 0;
  for (int drag = 0; drag < 150; ++drag) {
    if (drag % 3 == 1) {
      // In between drags the child taps a prop (sometimes mid-flight too), every other time one
      // that opens and closes, however many other props the room has.
      const std::vector<Vec3> openers = OpenerTaps(), others = OtherPropTaps();
      const std::vector<Vec3>& taps =
          !openers.empty() && (others.empty() || rng() % 2 == 0) ? openers : others;
      if (!taps.empty()) {
        Vec3 at = taps[rng() % taps.size()];
        LookAt(at.x);
        Frames(1);
        eng::test::TouchDownWorld(at);
        Frames(1);
        eng::test::TouchUpWorld(at);
        Frames(1 + static_cast<int>(rng() % 30));
        ++propTaps;
      }
    }
    eng::Vec3 cam = eng::Camera::main()->gameObject()->position();
    // Mostly start on something, sometimes on the wall; end anywhere in view.
    Vec3 from = drag % 4 == 3 ? Vec3(cam.x + pick(-8, 8), pick(-4.5f, 4.5f), 0)
                              : items[rng() % items.size()]->gameObject()->position() + Vec3(0, 0.2f, 0);
    Vec3 to(cam.x + pick(-8.5f, 8.5f), pick(-4.8f, 4.8f), 0);
    eng::test::TouchDownWorld(from);
    Frames(1);
    if (ItemMover::selectedItem) ++pickedUp;
    for (int i = 1; i <= 3; ++i) {
      eng::test::TouchMoveWorld(from + (to - from) * (i / 3.0f));
      Frames(1);
    }
    eng::test::TouchUpWorld(to);
    Frames(1 + static_cast<int>(rng() % 20));  // sometimes the next touch comes mid-flight
    if (drag % 25 == 0) Tap("/Main Camera/CharacterBar/BarCanvas/BarButton");
    // A touch that began on a repair game's start marker opened its panel: the child wanders off
    // and the game is switched off half way, which gives the screen back and shows the marker
    // again (the repair games' own play tests play them to the end and leave them by the back key).
    for (RepairGame* g : E().FindComponents<RepairGame>()) {
      if (!g->Running()) continue;
      Seconds(0.5f);
      g->SetEnabled(false);
      Frames(1);
      g->SetEnabled(true);
      Frames(1);
    }
  }
  Seconds(4.0f);
  EXPECT_GT(pickedUp, 50) << "the script must really carry things about";
  if (hasProps) {
    EXPECT_GT(propTaps, 40) << "the script must really tap the props";
  }
  if (hasOpenings) {
    int openings = 0;
    for (const char* clip : {"cupboard_open", "fridge_open", "curtain_swish", "gate_open", "lid_open"})
      openings += E().audio().PlayCount(clip);
    EXPECT_GT(openings, 10) << "the taps must really open and close things";
  }
  RecordProperty("pickedUp", pickedUp);

  EXPECT_FALSE(ItemMover::stop) << "the drag lock is free once everything has settled";
  EXPECT_FALSE(CameraController::stop) << "no prop keeps the camera lock";
  for (auto* m : E().FindComponents<VendingMachine>())
    EXPECT_LE(static_cast<int>(m->Copies().size()), m->maxCopies) << "never more copies than the cap";
  for (auto* jm : E().FindComponents<JucierMachine>()) {
    EXPECT_FALSE(jm->running()) << "the juicer finished its run";
    EXPECT_TRUE(jm->GetComponent<eng::Collider2D>()->enabled()) << "and answers taps again";
  }
  // What lies in a shut locker is hidden or pinned, not lost: open everything and look.
  OpenEverything();
  Seconds(1.5f);
  EXPECT_FALSE(ItemMover::selectedItem);
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
  eng::Bounds room = MainScript::instance->bgTransform->GetComponent<eng::SpriteRenderer>()->bounds();
  for (Interactable* it : E().FindComponents<Interactable>(true)) {
    SceneObject* o = it->gameObject();
    EXPECT_TRUE(o->activeInHierarchy() || it->isAllowToDrag == false) << o->Path() << " vanished";
    Vec3 p = o->position();
    EXPECT_TRUE(p.x >= room.min.x && p.x <= room.max.x && p.y >= room.min.y - 4 && p.y <= room.max.y)
        << o->Path() << " is outside the room at " << p.x << ", " << p.y;
    EXPECT_GT(o->localScale().x, 0.01f) << o->Path() << " shrank away and never came back";
  }
  for (PlacingObjectData* area : E().FindComponents<PlacingObjectData>()) {
    for (const auto& point : area->arrayOfPoints) {
      if (point) {
        EXPECT_LE(point->childCount(), 1u) << point->Path() << " holds more than one thing";
      }
    }
  }
}

TEST_P(MonkeyPlay, ATouchTheSystemTakesAwayFromAnyPropGivesBackItsLocks) {
  Play(GetParam(), CharacterBarController::kMoveSeconds + 0.1f);
  std::vector<Vec3> taps = PropTaps();
  for (GarageDoor* g : E().FindComponents<GarageDoor>())
    if (const auto* box = g->door ? g->door->GetComponent<eng::BoxCollider2D>() : nullptr)
      taps.push_back({box->bounds().center().x, box->bounds().center().y, 0});
  for (const Vec3& at : taps) {
    LookAt(at.x);
    Frames(1);
    eng::test::TouchDownWorld(at);
    Frames(1);
    eng::test::TouchCancel({0, 0});
    Seconds(1.5f);  // whatever it started (a door's swing, a juicer's run) has ended
    // A repair game's marker under the tap started the game, which holds the screen on purpose:
    // the child wanders off and the game is switched off (its own tests play it out).
    for (RepairGame* g : E().FindComponents<RepairGame>()) {
      if (!g->Running()) continue;
      g->SetEnabled(false);
      Frames(1);
      g->SetEnabled(true);
      Frames(1);
    }
    EXPECT_FALSE(CameraController::stop) << "a tap at " << at.x << ", " << at.y << ": camera lock held by "
                                         << CameraController::ViewHolders().front();
    EXPECT_FALSE(ItemMover::stop) << "a tap at " << at.x << ", " << at.y;
    test::SetDragLock(false);
    test::SetCameraLock(false);
  }
}

// Scene names as test names: "3.KitchenLiving" runs as "KitchenLiving".
std::string SceneTestName(const ::testing::TestParamInfo<std::string>& info) {
  const std::string& name = info.param;
  const size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, MonkeyPlay, ::testing::ValuesIn(ShippedPlayScenes()), SceneTestName);

// A restless child on the shell's screens and the play scenes alike: quick taps anywhere (menu
// buttons, popups, the gear, the number pad) and now and then the back key. Nothing may log a
// problem, every scene it ends up in is one of the game's, and nothing leaves the game but past
// the adult gate (a random tap almost never answers it, and a URL it opens is a plain web page).
// No loop sounds while the game is paused or against its switch, on any frame; once the child has
// closed what it opened with the back key and stays still, game time runs and the curtain is open.
class RestlessTaps : public PlaySceneTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RestlessTaps, QuickTapsAnywhereLeaveNoProblemAndStayInTheGame) {
  auto rec = std::make_unique<eng::RecordingSystem>();
  eng::RecordingSystem* system = rec.get();
  eng::Services::SetSystem(std::move(rec));
  Play(GetParam(), 1.1f);
  std::mt19937 rng(20261224);
  auto pick = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  const float w = static_cast<float>(E().screenWidth()), h = static_cast<float>(E().screenHeight());
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      Frames(1);
      const std::string loud = LoopSoundCheck(E());
      ASSERT_EQ(loud, "") << "frame " << eng::Time::frameCount();
    }
  };
  auto back = [&] {
    eng::test::KeyDown(eng::KeyCode::Back);
    frames(1);
    eng::test::KeyUp(eng::KeyCode::Back);
    frames(1);
  };
  for (int tap = 0; tap < 200; ++tap) {
    eng::Vec2 p(pick(0, w), pick(0, h));
    eng::test::TouchDown(p);
    frames(1);
    eng::test::TouchUp(p);
    frames(1 + static_cast<int>(rng() % 12));
    // The back key now and then, and often while a popup is open (it must close the popup).
    if (tap % 40 == 39 || (OpenPopupCloseButton(E()) && rng() % 4 == 0)) back();
  }
  for (int i = 0; i < 10 && OpenPopupCloseButton(E()); ++i) back();
  // A last tap or back may have started a change (the ad-supported build's loading screen holds
  // its bar five seconds): the game settles within a few seconds of stillness, never stays stuck.
  Seconds(2.5f);
  for (int i = 0; i < 8 * 60 && !ShellSettledCheck(E()).empty(); ++i) frames(1);
  EXPECT_EQ(ShellSettledCheck(E()), "") << E().scenes().GetActiveScene().name;
  EXPECT_EQ(eng::Log::ProblemCount(), 0) << LastLogLine();
  EXPECT_GE(E().scenes().GetActiveScene().buildIndex, 0) << E().scenes().GetActiveScene().name;
  for (const std::string& url : system->opened) EXPECT_TRUE(eng::IsAllowedUrl(url)) << url;
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, RestlessTaps, ::testing::ValuesIn(ShippedScenes()), SceneTestName);

}  // namespace
}  // namespace game
