// Play scripts on the shipped scenes for what a child ran into on the third visit of the house:
// things given to a character's body, the juice jug let go mid-pour, things hidden under buttons,
// water from the taps, seats and beds for the whole family, the fruit basket, the greetings and
// cheers, the size of every target and the way out of each room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneRules.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "game/ads/AdsConsent.h"
#include "game/characters/CharacterBarController.h"
#include "game/characters/CharacterManager.h"
#include "game/common/GameManager.h"
#include "game/common/Queries.h"
#include "game/containers/ForBaking.h"
#include "game/containers/LockerObject.h"
#include "game/garden/MudDigging.h"
#include "game/garden/ShovalCollision.h"
#include "game/garden/WaterCanFill.h"
#include "game/placement/Interactable.h"
#include "game/props/JucierMachine.h"
#include "game/props/ObjectGenerator.h"
#include "game/props/StateChangerObject.h"
#include "game/props/SwitcherObject.h"
#include "game/shell/BuildList.h"
#include "game/shell/DoorScripts.h"
#include "tests/game/play/PlaySceneTest.h"

namespace game {
namespace {

using eng::SceneObject;
using eng::Vec3;

class ThirdVisit : public PlaySceneTest {
 protected:
  /// Whether a voice of a clip whose name contains `part` plays now.
  bool Hearing(const std::string& part) {
    for (const auto& v : E().audio().voices())
      if (v.clipName.find(part) != std::string::npos) return true;
    return false;
  }
  /// Whether such a voice starts within `seconds`, looking every frame.
  bool HeardWithin(const std::string& part, float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      if (Hearing(part)) return true;
      Frames(1);
    }
    return Hearing(part);
  }
  static Interactable* Thing(SceneObject* o) { return o->GetComponent<Interactable>(); }
  static bool IsInHandOf(SceneObject* item, SceneObject* who) {
    SceneObject* point = item->parent();
    SceneObject* hand = point ? point->parent() : nullptr;
    return hand && hand->parent() == who &&
           (hand->name == CharacterManager::kLeftHandName || hand->name == CharacterManager::kRightHandName);
  }
};

// 1. Given to a character anywhere on its body: a hand takes it, the face eats food, and with both
// hands full it lands in front of the character, drawn above it.
TEST_F(ThirdVisit, AThingGivenToACharactersBodyGoesToAHandOrIsEatenOrLandsInFront) {
  Play("2.Exterior", 0.5f);
  SceneObject* dad = At("/Floor/Dad");
  auto* who = dad->GetComponent<CharacterManager>();
  SceneObject* apple = At("/Garden/Apple");
  SceneObject* ball = At("/Garden/Ball");
  SceneObject* seeds = At("/Garden/SeedsRed");
  Vec3 appleHome = apple->position();
  Vec3 face = who->Normal->position();
  Vec3 belly = dad->position() + Vec3(0.1f, 1.5f, 0);

  // The apple held to his face is eaten: a munch, the pleased face, and the apple goes home.
  Carry(apple, face);
  EXPECT_TRUE(HeardWithin("munch", 0.5f)) << "a munch";
  EXPECT_TRUE(who->Smile->activeSelf()) << "the pleased face";
  EXPECT_FALSE(who->Normal->activeSelf());
  Seconds(0.6f);
  EXPECT_NEAR(glm::distance(apple->position(), appleHome), 0.0f, 1e-3f) << "the apple is back in its place";
  EXPECT_NEAR(apple->localScale().x, Thing(apple)->originalScale.x, 1e-3f);
  Seconds(1.5f);
  EXPECT_TRUE(who->Normal->activeSelf()) << "the pleased face passes";

  // The ball and then the apple on his belly: each to a free hand, with the hand's placed sound.
  Carry(ball, belly);
  EXPECT_TRUE(HeardWithin("placed", 0.3f));
  Seconds(0.5f);
  EXPECT_TRUE(IsInHandOf(ball, dad)) << "the ball is in a hand, not behind him: " << ball->parent()->Path();
  Carry(apple, belly);
  Seconds(0.5f);
  EXPECT_TRUE(IsInHandOf(apple, dad)) << apple->parent()->Path();
  EXPECT_NE(apple->parent(), ball->parent()) << "the other hand";

  // Both hands full: the seed bag lands in front of him, above him, where a finger takes it.
  Carry(seeds, belly);
  Seconds(0.8f);
  EXPECT_FALSE(IsInHandOf(seeds, dad));
  EXPECT_LT(seeds->position().y, dad->position().y) << "in front of his feet";
  EXPECT_GT(Thing(seeds)->GetLowesetSortingOrder(), who->GetHighestSortingOrder()) << "drawn above him";
}

// 3. Nothing carryable starts under a screen button, and each can be seen clear of every button
// from some place the camera can go, from 4:3 to 21:9 (the garden's orange, the garage's hammer).
TEST_F(ThirdVisit, NothingCarryableHidesUnderAButtonOrOutOfReach) {
  struct Size {
    int w, h;
  } sizes[] = {{1024, 768}, {1280, 720}, {2520, 1080}};
  for (const std::string& scene : ShippedPlayScenes()) {
    for (const auto& sz : sizes) {
      E().SetScreenSize(sz.w, sz.h);
      Play(scene, 1.0f);
      std::string where = scene + " at " + std::to_string(sz.w) + "x" + std::to_string(sz.h);
      eng::Camera* cam = eng::Camera::main();
      ASSERT_NE(cam, nullptr);
      std::vector<eng::Bounds> buttons;
      for (const auto& root : E().roots())
        for (auto* b : root->GetComponentsInChildren<eng::UIButton>(false))
          buttons.push_back(eng::UIRect::ScreenRectOf(b->gameObject()));
      std::vector<SceneObject*> things;
      for (const auto& root : E().roots())
        for (auto* it : root->GetComponentsInChildren<Interactable>(false)) {
          SceneObject* o = it->gameObject();
          if (o->CompareTag("Character") || !it->isAllowToDrag || !o->GetComponent<eng::SpriteRenderer>())
            continue;
          if (o->GetComponentInParent<CharacterManager>())
            continue;  // held by someone in the bar or the room
          things.push_back(o);
        }
      auto underAButton = [&](SceneObject* o) {
        Vec3 s = cam->WorldToScreenPoint(o->position());
        for (const eng::Bounds& b : buttons)
          if (b.Contains({s.x, s.y})) return true;
        return false;
      };
      auto onScreen = [&](SceneObject* o) {
        eng::Bounds d = o->GetComponent<eng::SpriteRenderer>()->bounds();
        Vec3 lo = cam->WorldToScreenPoint({d.min.x, d.min.y, 0}),
             hi = cam->WorldToScreenPoint({d.max.x, d.max.y, 0});
        return lo.x >= 0 && hi.x <= sz.w && lo.y >= 0 && hi.y <= sz.h;
      };
      for (SceneObject* o : things)
        EXPECT_FALSE(onScreen(o) && underAButton(o))
            << where << ": " << o->Path() << " starts under a button";
      // Sweep the camera over the room.
      auto* bg = At("/Background")->GetComponent<eng::SpriteRenderer>();
      float halfW = cam->orthographicSize * cam->aspect();
      Vec3 start = cam->gameObject()->position();
      std::vector<bool> seen(things.size(), false);
      // From one end of the room to the other, both ends included.
      const float lo = bg->bounds().min.x + halfW, hi = std::max(lo, bg->bounds().max.x - halfW);
      for (float x = lo;; x = std::min(x + 0.25f, hi)) {
        cam->gameObject()->SetPosition({x, start.y, start.z});
        for (size_t i = 0; i < things.size(); ++i)
          seen[i] = seen[i] || (onScreen(things[i]) && !underAButton(things[i]));
        if (x >= hi) break;
      }
      cam->gameObject()->SetPosition(start);
      for (size_t i = 0; i < things.size(); ++i)
        EXPECT_TRUE(seen[i]) << where << ": " << things[i]->Path()
                             << " is never in sight clear of the buttons";
    }
  }
}

// 4. Water falls from the spout, whatever the handle does: the garden tap's stream hangs straight
// down from where the pipe ends, over the can's spot, and the sink's drops fall into its basin.
TEST_F(ThirdVisit, WaterFallsFromTheSpoutOfTheGardenTapAndTheSink) {
  Play("2.Exterior", 0.5f);
  SceneObject* tap = At("/Tap");
  auto* fill = tap->GetComponent<WaterCanFill>();
  SceneObject* stream = fill->stream();
  ASSERT_NE(stream, nullptr);
  Vec3 before = stream->position();
  At("/Main Camera")->SetPosition({tap->position().x, 0, -10});
  Frames(1);
  eng::Bounds handle = At("/Tap/Handle")->GetComponent<eng::Collider2D>()->bounds();
  eng::test::TouchDownWorld({handle.center().x, handle.center().y, 0});
  Frames(1);
  eng::test::TouchUpWorld({handle.center().x, handle.center().y, 0});
  Seconds(0.5f);
  ASSERT_TRUE(fill->isOn());
  EXPECT_TRUE(stream->activeInHierarchy()) << "the water runs";
  EXPECT_NEAR(std::remainder(At("/Tap/Handle/Lever")->eulerAngles().z, 360.0f), -80.0f, 1.0f)
      << "the handle turned";
  EXPECT_NEAR(std::remainder(stream->eulerAngles().z, 360.0f), 0.0f, 0.5f)
      << "the stream hangs straight down";
  EXPECT_NEAR(glm::distance(stream->position(), before), 0.0f, 1e-4f) << "from the same spout";
  EXPECT_LT(std::abs(stream->position().x - At("/Tap/Spot/P0")->position().x), 0.3f) << "over the can's spot";
  EXPECT_LT(std::abs(stream->position().x - At("/Tap/Puddle")->position().x), 0.3f) << "over the puddle";

  Play("3.KitchenLiving", 0.5f);
  SceneObject* sink = At("/Props/SinkTap");
  At("/Main Camera")->SetPosition({sink->position().x + 4, 0, -10});
  Frames(1);
  eng::Bounds box = sink->GetComponent<eng::Collider2D>()->bounds();
  eng::test::TouchDownWorld({box.center().x, box.center().y, 0});
  Frames(1);
  eng::test::TouchUpWorld({box.center().x, box.center().y, 0});
  Seconds(0.5f);
  auto* water = At("/Props/SinkTap/Water")->GetComponent<eng::ParticleSystem>();
  ASSERT_GT(water->particleCount(), 5);
  eng::Bounds basin = At("/Kitchen/Sink/Basin")->GetComponent<eng::Collider2D>()->bounds();
  for (const auto& p : water->particles()) {
    EXPECT_LT(p.position.y, water->gameObject()->position().y + 0.05f) << "falls, not sideways";
    EXPECT_LT(std::abs(p.position.x - water->gameObject()->position().x), 0.15f) << "straight down";
    EXPECT_TRUE(p.position.x > basin.min.x && p.position.x < basin.max.x) << "into the basin";
  }
}

// 5. Seats take a character whose body is let go over them, from any height; the sofa seats the
// whole family; the bed takes two, tucked under the blanket; one that finds no place lands in
// front of it, in sight.
class Seats : public ThirdVisit {
 protected:
  void ToggleBar() {
    Tap("/Main Camera/CharacterBar/BarCanvas/BarButton");
    Seconds(CharacterBarController::kMoveSeconds + 0.1f);
  }
  /// Every member of the family, in the room or in the bar.
  std::vector<SceneObject*> Family() {
    std::vector<SceneObject*> out;
    for (const auto& root : E().roots())
      for (auto* c : root->GetComponentsInChildren<CharacterManager>(false)) out.push_back(c->gameObject());
    return out;
  }
  /// Carries `who` by the middle of its body so that its body lies over `where`.
  void SeatOver(SceneObject* who, Vec3 where) {
    auto* box = who->GetComponent<eng::BoxCollider2D>();
    Vec3 grip(box->bounds().center().x - who->position().x, box->bounds().center().y - who->position().y, 0);
    Carry(who, where - grip, grip);
    Seconds(0.7f);
  }
  static bool OnAPointOf(SceneObject* who, SceneObject* area) {
    return who->parent() && who->parent()->parent() == area;
  }
};

TEST_F(Seats, TheBenchTakesACharacterLetGoOverItFromAnyHeight) {
  Play("2.Exterior", 1.0f);
  SceneObject* girl = At("/Floor/Girl");
  SceneObject* seats = At("/Garden/Bench/Seats");
  At("/Main Camera")->SetPosition({-8, 0, -10});
  Frames(1);
  for (float lift : {-0.8f, -0.5f, -0.2f, 0.1f, 0.4f, 0.7f, 1.0f, 1.3f}) {
    // By her middle, her body over the bench: her feet end anywhere from below the seat to above it.
    Carry(girl, seats->position() + Vec3(0.3f, lift, 0) - Vec3(0, 1.4f, 0), {0, 1.4f, 0});
    Seconds(0.7f);
    EXPECT_TRUE(OnAPointOf(girl, seats)) << "released " << lift << " above the seat: " << girl->Path();
    Carry(girl, {-9.5f, -3.3f, 0}, {0, 1.4f, 0});  // back onto the lawn
    Seconds(0.7f);
    ASSERT_FALSE(OnAPointOf(girl, seats));
  }
}

TEST_F(Seats, TheSofaSeatsTheWholeFamilyAndTheBedTwoTuckedIn) {
  Play("3.KitchenLiving", 1.0f);
  ToggleBar();
  SceneObject* sofa = At("/Living/Sofa/Seats");
  At("/Main Camera")->SetPosition({sofa->position().x - 2, At("/Main Camera")->position().y, -10});
  Frames(1);
  std::vector<SceneObject*> family = Family();
  ASSERT_EQ(family.size(), 4u);
  for (SceneObject* who : family) SeatOver(who, sofa->position() + Vec3(0, -0.2f, 0));
  std::set<SceneObject*> points;
  for (SceneObject* who : family) {
    EXPECT_TRUE(OnAPointOf(who, sofa)) << who->name << " sits on the sofa";
    points.insert(who->parent());
  }
  EXPECT_EQ(points.size(), 4u) << "each on a place of its own";

  Play("4.BedRoom", 1.0f);
  ToggleBar();
  SceneObject* bed = At("/Bedroom/Bed/Area");
  SceneObject* blanket = At("/Bedroom/Bed/Blanket");
  At("/Main Camera")->SetPosition({bed->position().x + 2, At("/Main Camera")->position().y, -10});
  Frames(1);
  family = Family();
  ASSERT_GE(family.size(), 3u);
  for (int i = 0; i < 3; ++i) SeatOver(family[static_cast<size_t>(i)], bed->position() + Vec3(0, -0.8f, 0));
  int sleeping = 0;
  int blanketOrder = blanket->GetComponent<eng::SpriteRenderer>()->sortingOrder;
  for (int i = 0; i < 3; ++i) {
    SceneObject* who = family[static_cast<size_t>(i)];
    if (!OnAPointOf(who, bed)) continue;
    ++sleeping;
    EXPECT_LT(Thing(who)->GetHighestSortingOrder(), blanketOrder)
        << who->name << " is tucked under the blanket";
    eng::Bounds body = who->GetComponent<eng::SpriteRenderer>()->bounds();
    EXPECT_LT(body.min.y, blanket->GetComponent<eng::SpriteRenderer>()->bounds().max.y)
        << who->name << " lies on the mattress";
  }
  EXPECT_EQ(sleeping, 2) << "the bed takes two";
  SceneObject* third = family[2];
  if (!OnAPointOf(third, bed)) {
    EXPECT_LT(third->position().y, At("/Bedroom/Bed")->position().y)
        << "the one without a place stands in front";
    EXPECT_GT(Thing(third)->GetLowesetSortingOrder(), blanketOrder) << "in sight, over the bed";
  }
}

// 6. The basket's fruits fall each to its own spot, and the oven's open door and the basket share
// no tap area.
TEST_F(ThirdVisit, TheBasketsFruitsFallApartAndTheOvenDoorLeavesTheBasketAlone) {
  Play("3.KitchenLiving", 1.0f);
  SceneObject* basket = At("/Props/FruitBasket");
  At("/Main Camera")->SetPosition({basket->position().x + 4, 0, -10});
  Frames(1);
  eng::Bounds box = basket->GetComponent<eng::Collider2D>()->bounds();
  Vec3 tap(box.center().x, box.center().y, 0);
  std::vector<SceneObject*> fruits;
  for (const char* f : {"BasketApple", "BasketBanana", "BasketOrange", "BasketMelon"})
    fruits.push_back(At(std::string("/Props/BasketStock/") + f));
  for (int i = 0; i < 4; ++i) {
    eng::test::TouchDownWorld(tap);
    Frames(1);
    eng::test::TouchUpWorld(tap);
    Seconds(0.8f);
  }
  for (size_t i = 0; i < fruits.size(); ++i) {
    ASSERT_TRUE(fruits[i]->activeInHierarchy()) << fruits[i]->name << " came out";
    eng::Bounds a = fruits[i]->GetComponent<eng::Collider2D>()->bounds();
    EXPECT_FALSE(a.Intersects(box)) << fruits[i]->name << " lies beside the basket, not in it";
    for (size_t j = 0; j < i; ++j)
      EXPECT_GT(std::abs(fruits[i]->position().x - fruits[j]->position().x), 0.45f)
          << fruits[i]->name << " and " << fruits[j]->name << " each on a spot of their own";
  }
  auto* door = At("/Openings/Oven/Door")->GetComponent<LockerObject>();
  std::vector<SceneObject*> pictures{door->CloseStateImage.get()};
  for (const auto& open : door->OpenStateImage) pictures.push_back(open.get());
  for (SceneObject* picture : pictures) {
    ASSERT_NE(picture, nullptr);
    eng::Bounds b = picture->GetComponent<eng::SpriteRenderer>()->bounds();
    EXPECT_FALSE(b.Intersects(box)) << "the oven's door (" << picture->name << ", " << b.min.x << ","
                                    << b.min.y << " to " << b.max.x << "," << b.max.y
                                    << ") lies over the basket";
  }
}

// 7. A greeting on arriving in every play scene; a cheer and a sparkle for a full-grown flower; a
// shovel brought back while the seeds are still going in shakes its head and can be taken again.
TEST_F(ThirdVisit, EveryRoomGreetsTheFlowerIsCheeredAndAnEarlyShovelSaysNotYet) {
  Play("2.Exterior", 1.0f);
  SceneObject* shovel = At("/Garden/Shovel");
  SceneObject* bag = At("/Garden/SeedsYellow");
  auto* patch = At("/Patch1")->GetComponent<MudDigging>();
  Carry(shovel, patch->DigArea->gameObject()->GetChild(0)->position());
  Seconds(3.3f);
  ASSERT_TRUE(patch->isDigged);
  Carry(bag, patch->SeedArea->gameObject()->GetChild(0)->position());
  Seconds(0.8f);
  ASSERT_TRUE(patch->isSeeded) << "the seeds are going in";
  Carry(shovel, patch->SeedArea->gameObject()->GetChild(0)->position() + Vec3(0.4f, 0.3f, 0), {0, 0.5f, 0});
  EXPECT_TRUE(HeardWithin("not_yet", 0.8f)) << "the early shovel says not yet";
  auto* digger = shovel->GetComponent<ShovalCollision>();
  float widest = 0;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    widest = std::max(widest, std::abs(std::remainder(shovel->localEulerAngles().z, 360.0f)));
  }
  EXPECT_GT(widest, 8.0f) << "and shakes its head";
  Seconds(0.5f);
  EXPECT_FALSE(digger->shakingHead());
  EXPECT_TRUE(shovel->GetComponent<Interactable>()->isAllowToDrag) << "it can be taken again";
  EXPECT_NEAR(std::remainder(shovel->localEulerAngles().z, 360.0f), 0.0f, 0.5f) << "standing still again";

  // A flower that reaches its full size is cheered, with a sparkle, once.
  Seconds(3.0f);
  patch->isReady = true;
  patch->Flower->SetLocalScale({0.97f, 0.97f, 1});
  bool cheered = false;
  for (int i = 0; i < 60 && !patch->fullGrown(); ++i) {
    patch->FlowerGrowing();
    Frames(1);
  }
  ASSERT_TRUE(patch->fullGrown());
  for (int i = 0; i < 20; ++i) {
    cheered = cheered || Hearing("cheer_");
    Frames(1);
  }
  EXPECT_TRUE(cheered) << "a cheer";
  EXPECT_TRUE(patch->grownSparkle->isEmitting() || patch->grownSparkle->particleCount() > 0) << "a sparkle";
  int chimes = E().audio().PlayCount("sparkle");
  for (int i = 0; i < 30; ++i) {
    patch->FlowerGrowing();
    Frames(1);
  }
  EXPECT_EQ(E().audio().PlayCount("sparkle"), chimes) << "once";

  for (const std::string& scene : ShippedPlayScenes()) {
    Seconds(1.0f);  // the last greeting has ended
    ASSERT_FALSE(Hearing("lets_play"));
    ASSERT_TRUE(E().scenes().LoadSceneNow(scene));
    EXPECT_TRUE(HeardWithin("lets_play", 0.5f)) << scene << " greets the child";
  }
}

// 8. Every tap target and every draggable is at least 55 px (9 mm) on a side on an 8-inch
// 1280 x 800 tablet, counting the finger's reach: the drag's circle under the finger for what is
// carried, the tap area for props, the box itself for props that take a press on their collider.
TEST_F(ThirdVisit, EveryTargetIsBigEnoughForAFingerOnATablet) {
  constexpr float kPx = 55;
  E().SetScreenSize(1280, 800);
  for (const std::string& scene : ShippedPlayScenes()) {
    Play(scene, 1.0f);
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    const float perUnit = 800.0f / (2 * cam->orthographicSize);
    int measured = 0;
    auto check = [&](const SceneObject& o, eng::Vec2 size, const char* kind) {
      ++measured;
      EXPECT_GE(std::min(size.x, size.y) * perUnit, kPx)
          << scene << ": " << kind << " " << o.Path() << " is " << size.x * perUnit << " x "
          << size.y * perUnit << " px";
    };
    auto box = [](const SceneObject& o) { return o.GetComponent<eng::Collider2D>(); };
    for (const auto& root : E().roots()) {
      for (auto* it : root->GetComponentsInChildren<Interactable>(false)) {
        const SceneObject& o = *it->gameObject();
        auto* b = o.GetComponent<eng::BoxCollider2D>();
        if (!it->isAllowToDrag || !b || o.CompareTag("Character")) continue;
        check(o, b->bounds().size() + eng::Vec2(2 * kFingerRadius, 2 * kFingerRadius), "draggable");
      }
      for (auto* t : root->GetComponentsInChildren<SwitcherObject>(false))
        if (auto* b = box(*t->gameObject()))
          check(*t->gameObject(), TapArea(b->worldShape().bounds()).size(), "switch");
      for (auto* t : root->GetComponentsInChildren<JucierMachine>(false))
        if (auto* b = box(*t->gameObject()))
          check(*t->gameObject(), TapArea(b->worldShape().bounds()).size(), "juicer");
      for (auto* t : root->GetComponentsInChildren<ForBaking>(false))
        if (auto* b = box(*t->gameObject()))
          check(*t->gameObject(), TapArea(b->worldShape().bounds()).size(), "oven");
      for (auto* t : root->GetComponentsInChildren<WaterCanFill>(false))
        if (t->TapToPress)
          if (auto* b = box(*t->TapToPress))
            check(*t->TapToPress, TapArea(b->worldShape().bounds()).size(), "tap handle");
      for (auto* t : root->GetComponentsInChildren<LockerObject>(false)) {
        const SceneObject& o = *t->gameObject();
        if (t->isAngleBased) {
          if (auto* b = box(o)) check(o, TapArea(b->worldShape().bounds()).size(), "door");
        } else if (t->CloseStateImage) {
          if (auto* sr = t->CloseStateImage->GetComponent<eng::SpriteRenderer>())
            check(o, TapArea(sr->bounds()).size(), "door");
        }
      }
      // A press on their own collider: the box is what a finger has.
      for (auto* t : root->GetComponentsInChildren<StateChangerObject>(false))
        if (auto* b = box(*t->gameObject()))
          check(*t->gameObject(), b->worldShape().bounds().size(), "cycler");
      for (auto* t : root->GetComponentsInChildren<ObjectGenerator>(false))
        if (auto* b = box(*t->gameObject()))
          check(*t->gameObject(), b->worldShape().bounds().size(), "dispenser");
      for (auto* t : root->GetComponentsInChildren<eng::UIButton>(false)) {
        eng::Bounds r = eng::UIRect::ScreenRectOf(t->gameObject());
        check(*t->gameObject(), r.size() / perUnit, "button");
      }
    }
    EXPECT_GT(measured, 5) << scene;
  }
}

// 9. The house door's go-in button stands in its doorway; a second tap on the open door goes in.
TEST_F(ThirdVisit, TheOpenDoorsButtonIsAtTheDoorAndASecondTapGoesIn) {
  Play("2.Exterior", 0.5f);
  SceneObject* door = At("/HouseDoor");
  At("/Main Camera")->SetPosition({door->position().x + 3, 0, -10});
  Frames(2);
  auto tapWorld = [&](Vec3 w) {
    eng::test::TouchDownWorld(w);
    Frames(1);
    eng::test::TouchUpWorld(w);
    Frames(1);
  };
  Vec3 middle = door->position() + Vec3(0, 1.5f, 0);
  tapWorld(middle);
  Frames(2);
  SceneObject* button = At("/Main Camera/DoorCanvas/ToKitchen");
  ASSERT_TRUE(button->activeInHierarchy()) << "the door opened and shows its button";
  eng::Bounds r = eng::UIRect::ScreenRectOf(button);
  Vec3 doorOnScreen = eng::Camera::main()->WorldToScreenPoint(middle);
  EXPECT_LT(glm::distance(eng::Vec2(r.center()), eng::Vec2(doorOnScreen.x, doorOnScreen.y)), 120.0f)
      << "the button stands at its door, not in a corner of the screen";
  // Tapped again (low in the doorway, below the button), the door goes in instead of shutting.
  tapWorld(door->position() + Vec3(0, 0.35f, 0));
  EXPECT_TRUE(door->GetComponent<DoorScripts>()->stop) << "on the way in";
  EXPECT_TRUE(door->GetComponent<DoorScripts>()->isOpen()) << "not shut again";
  Seconds(DoorScripts::kLeaveDelay + 0.5f);
  EXPECT_EQ(E().scenes().GetActiveScene().name, "3.KitchenLiving");
}

// 10. The menu lives: the clouds drift, the family waves from the windows, and pressing play
// plays the tune's first notes with the greeting.
TEST_F(ThirdVisit, TheMenuLivesAndPlayStartsTheTune) {
  E().settings().SetInt("PolicyOff", AdsConsent::kAccepted);  // a returning player: no first-run card
  Play("1.MainMenu", 1.1f);
  SceneObject* cloud = At("/Background/Cloud0");
  SceneObject* hand = At("/Background/WavingFamily/MumHand");
  float cloudFrom = cloud->position().x;
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    float z = std::remainder(hand->localEulerAngles().z, 360.0f);
    low = std::min(low, z);
    high = std::max(high, z);
  }
  EXPECT_GT(high - low, 30.0f) << "mum waves";
  Seconds(3.0f);
  EXPECT_GT(std::abs(cloud->position().x - cloudFrom), 0.2f) << "the cloud drifts";
  Tap("/MenuCanvas/Play");
  EXPECT_TRUE(HeardWithin("tune_start", 0.3f)) << "the tune's first notes";
  EXPECT_TRUE(Hearing("lets_play"));
}

// A play through every room with a sound logger listening: each room greets, and each thing done
// there answers with its own sound. The log (printed) is what the closing note of the work quotes.
class SoundLogger : public ThirdVisit {
 protected:
  std::map<std::string, std::set<std::string>> heard;
  std::string room;
  void Listen(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      for (const auto& v : E().audio().voices()) heard[room].insert(v.clipName);
      Frames(1);
    }
  }
  void Enter(const std::string& scene) {
    room = scene;
    ASSERT_TRUE(E().scenes().LoadSceneNow(scene));
    Listen(1.0f);
  }
  void TapAtWorld(Vec3 w) {
    eng::test::TouchDownWorld(w);
    Frames(1);
    eng::test::TouchUpWorld(w);
    Listen(0.8f);
  }
  void LookAt(float x) {
    At("/Main Camera")->SetPosition({x, At("/Main Camera")->position().y, -10});
    Frames(1);
  }
  /// A carry that listens at every frame (the pick-up pop is over in a few frames).
  void CarryListening(SceneObject* o, Vec3 to) {
    Vec3 from = o->position();
    eng::test::TouchDownWorld(from);
    Listen(1.0f / 60);
    ASSERT_EQ(ItemMover::selectedItem.get(), o) << o->Path();
    for (int i = 1; i <= 6; ++i) {
      eng::test::TouchMoveWorld(from + (to - from) * (float(i) / 6));
      Listen(1.0f / 60);
    }
    eng::test::TouchUpWorld(to);
    Listen(1.0f);
  }
  bool Heard(const std::string& part) const {
    auto it = heard.find(room);
    if (it == heard.end()) return false;
    for (const auto& n : it->second)
      if (n.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(SoundLogger, APlayThroughEveryRoomIsHeard) {
  E().settings().SetInt("PolicyOff", AdsConsent::kAccepted);
  InstallGame(E());
  Enter("2.Exterior");
  EXPECT_TRUE(Heard("lets_play")) << "the garden greets";
  CarryListening(At("/Garden/Apple"), At("/Floor/Dad")->GetComponent<CharacterManager>()->Normal->position());
  EXPECT_TRUE(Heard("munch"));
  LookAt(At("/Tap")->position().x);
  eng::Bounds handle = At("/Tap/Handle")->GetComponent<eng::Collider2D>()->bounds();
  TapAtWorld({handle.center().x, handle.center().y, 0});
  EXPECT_TRUE(Heard("tap_click") && Heard("tap_water"));
  TapAtWorld({handle.center().x, handle.center().y, 0});
  LookAt(At("/HouseDoor")->position().x + 3);
  TapAtWorld(At("/HouseDoor")->position() + Vec3(0, 1.5f, 0));
  EXPECT_TRUE(Heard("door_open"));

  Enter("3.KitchenLiving");
  EXPECT_TRUE(Heard("lets_play")) << "the kitchen greets";
  SceneObject* basket = At("/Props/FruitBasket");
  LookAt(basket->position().x + 4);
  eng::Bounds b = basket->GetComponent<eng::Collider2D>()->bounds();
  TapAtWorld({b.center().x, b.center().y, 0});
  EXPECT_TRUE(Heard("dispense"));
  eng::Bounds sink = At("/Props/SinkTap")->GetComponent<eng::Collider2D>()->bounds();
  TapAtWorld({sink.center().x, sink.center().y, 0});
  EXPECT_TRUE(Heard("water_run"));
  TapAtWorld({sink.center().x, sink.center().y, 0});

  // Juice: the lid, a banana in, the machine, then the jug held over a glass.
  LookAt(0);
  TapAtWorld(At("/Props/Juicer/Top/LidClosed")->position());
  CarryListening(At("/Kitchen/Table/Area/P1/Banana"), At("/Props/Juicer/Top/Inside")->position());
  eng::Bounds juicer = At("/Props/Juicer")->GetComponent<eng::Collider2D>()->bounds();
  TapAtWorld({juicer.center().x, juicer.center().y, 0});
  Listen(2.2f);
  EXPECT_TRUE(Heard("juicer"));
  SceneObject* jug = At("/Props/Juicer/JugSpot/P0/Jug");
  Vec3 from = jug->position(),
       to = At("/Props/JuiceShelf/GlassArea/P0/Glass1")->position() + Vec3(-0.6f, 0.75f, 0);
  eng::test::TouchDownWorld(from);
  Listen(1.0f / 60);
  for (int i = 1; i <= 6; ++i) {
    eng::test::TouchMoveWorld(from + (to - from) * (float(i) / 6));
    Listen(1.0f / 60);
  }
  Listen(1.5f);
  eng::test::TouchUpWorld(jug->position());
  Listen(1.0f);
  EXPECT_TRUE(Heard("juice_pour")) << "pouring is heard";

  Enter("4.BedRoom");
  EXPECT_TRUE(Heard("lets_play")) << "the bedroom greets";
  SceneObject* party = At("/Bedroom/Wardrobe/Shelf/P0/GirlParty");
  LookAt(2.0f);
  eng::Bounds door = At("/Bedroom/Wardrobe/RightDoor")->GetComponent<eng::Collider2D>()->bounds();
  TapAtWorld({door.center().x, door.center().y, 0});
  EXPECT_TRUE(Heard("cupboard_open"));
  CarryListening(party, At("/Floor/Girl")->position() + Vec3(0.1f, 1.4f, 0));
  EXPECT_TRUE(Heard("cheer_")) << "a dressing cheers";

  Enter("6.Garage");
  EXPECT_TRUE(Heard("lets_play")) << "the garage greets";
  CarryListening(At("/Items/Ball"), At("/Items/Ball")->position() + Vec3(1.0f, 0, 0));
  EXPECT_TRUE(Heard("pickup"));

  // Home to the menu, and play again.
  Enter("1.MainMenu");
  Tap("/MenuCanvas/Play");
  Listen(1.0f);
  EXPECT_TRUE(Heard("tune_start") && Heard("lets_play")) << "the menu's play";

  for (const auto& [where, clips] : heard) {
    std::string line;
    for (const auto& c : clips) line += (line.empty() ? "" : ", ") + c;
    std::printf("sound log %s: %s\n", where.c_str(), line.c_str());
  }
}

// 2. Every juice reads clearly in the glass: the juice picture of each fruit stands apart from the
// clear glass's pale tint, and its rim more so.
double Luminance(const std::string& hex) {
  auto channel = [&](int i) {
    double c = std::stoi(hex.substr(static_cast<size_t>(1 + 2 * i), 2), nullptr, 16) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(0) + 0.7152 * channel(1) + 0.0722 * channel(2);
}
double Contrast(const std::string& a, const std::string& b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ThirdVisitArt, EveryJuiceReadsAgainstTheGlass) {
  const std::string here = __FILE__;
  const std::string props = here.substr(0, here.rfind("tests/game/play/")) + "assets/art/props/";
  const std::string glassTint = "#e7f5ff";
  for (const char* fruit : {"apple", "banana", "orange", "melon"}) {
    std::ifstream in(props + "juice_glass_" + fruit + ".svg");
    ASSERT_TRUE(in) << fruit;
    std::stringstream ss;
    ss << in.rdbuf();
    std::smatch fill, rim;
    std::string svg = ss.str();
    ASSERT_TRUE(std::regex_search(svg, fill, std::regex("fill=\"(#[0-9a-fA-F]{6})\""))) << fruit;
    ASSERT_TRUE(std::regex_search(svg, rim, std::regex("stroke=\"(#[0-9a-fA-F]{6})\"")))
        << fruit << " has a rim";
    EXPECT_GE(Contrast(fill[1].str(), glassTint), 1.5) << fruit << " juice " << fill[1].str();
    EXPECT_GE(Contrast(rim[1].str(), glassTint), 2.5) << fruit << " rim " << rim[1].str();
  }
}

// 3. The scene checker names a character in front of a container's door or a garment, and a way out
// lying over a prop; the same scene with everything moved clear passes.
int ProblemsAbout(const eng::SceneProblems& p, const std::string& path, const std::string& part) {
  int n = 0;
  for (const auto& q : p) n += q.objectPath == path && q.message.find(part) != std::string::npos ? 1 : 0;
  return n;
}

eng::SceneProblems CheckText(const std::string& text) {
  eng::SceneBuild b = eng::SceneLoader::BuildText(text, "third_visit.json");
  EXPECT_TRUE(b.ok()) << (b.problems.empty() ? "" : b.problems.front().ToString());
  eng::SceneProblems out;
  eng::SceneRules::Check(b, out);
  return out;
}

class ThirdVisitRules : public PlaySceneTest {};

TEST_F(ThirdVisitRules, NobodyInFrontOfADoorOrAGarmentAndNoWayOutOverAProp) {
  InstallGame(E());
  auto scene = [](float dadX, float spotX) {
    return R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "Wardrobe", "position": [0, -2.5], "children": [
        {"name": "Door", "position": [0, 1.5], "components": [{"type": "SpriteRenderer", "sprite": "art/props/glass"},
          {"type": "BoxCollider2D"}, {"type": "LockerObject", "rotationAngleY": 70}]},
        {"name": "Dress", "position": [0, 0.5], "tag": "Dress", "components": [{"type": "SpriteRenderer", "sprite": "art/characters/boy/dress_1_folded"},
          {"type": "BoxCollider2D", "size": [0.86, 0.64]}, {"type": "ClothAttacherObjects", "targetObjectTag": "Character"}]}]},
      {"name": "Dad", "tag": "Character", "position": [)" +
           std::to_string(dadX) +
           R"(, -2.7], "components": [{"type": "BoxCollider2D", "size": [1.6, 3.8], "offset": [0, 1.9]}]},
      {"name": "Lamp", "position": [6, 1], "components": [{"type": "BoxCollider2D", "size": [1, 1]}]},
      {"name": "HouseDoor", "position": [-6, -2], "components": [{"type": "DoorScripts", "nextButton": {"ref": "/UI/Go", "type": "UIButton"},
          "nextButtonBeside": {"ref": "./Spot"}, "nextSceneName": "3.KitchenLiving"}],
        "children": [{"name": "Spot", "position": [)" +
           std::to_string(spotX) + R"(, 3]}]},
      {"name": "UI", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "match": "height"}], "children": [
        {"name": "Go", "components": [{"type": "UIRect", "size": [170, 170]}, {"type": "UIImage"}, {"type": "UIButton"}]}]}
    ]})";
  };
  eng::SceneProblems bad = CheckText(scene(0.2f, 12.0f));
  EXPECT_EQ(ProblemsAbout(bad, "/Dad", "in front of the door of /Wardrobe/Door"), 1);
  EXPECT_EQ(ProblemsAbout(bad, "/Dad", "in front of the garment /Wardrobe/Dress"), 1);
  EXPECT_EQ(ProblemsAbout(bad, "/UI/Go", "lies over /Lamp beside its door"), 1);
  eng::SceneProblems good = CheckText(scene(3.5f, 8.0f));
  EXPECT_EQ(ProblemsAbout(good, "/Dad", "in front of"), 0);
  EXPECT_EQ(ProblemsAbout(good, "/UI/Go", "lies over"), 0);
}

}  // namespace
}  // namespace game
