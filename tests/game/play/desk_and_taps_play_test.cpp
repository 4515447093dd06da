// Play scripts on the shipped rooms for the drawing desk, the lamp on its arm, the decorations and
// the taps brought alive: draw and erase a picture, steer the lamp and let go, watch the party
// lights, the star and the card run, shake the apple tree empty, tap the empty juicer and the idle
// oven, let the toy car go on the floor. Nothing is left held afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/containers/ForBaking.h"
#include "game/input/CameraController.h"
#include "game/input/ItemMover.h"
#include "game/input/TouchController.h"
#include "game/props/ForPaperCollision.h"
#include "game/props/JointedArm.h"
#include "game/props/JucierMachine.h"
#include "game/props/RollWhenLetGo.h"
#include "game/props/VisualEffects.h"
#include "tests/game/play/PlaySceneTest.h"

namespace game {
namespace {

using eng::SceneObject;
using eng::Vec3;

class DeskPlay : public PlaySceneTest {
 protected:
  void LookAt(float x) {
    At("/Main Camera")->SetPosition({x, 0, -10});
    Frames(1);
  }
  void TapAt(Vec3 at, float settle = 0.1f) {
    eng::test::TouchDownWorld(at);
    Frames(1);
    eng::test::TouchUpWorld(at);
    Frames(1);
    Seconds(settle);
  }
  int Played(const std::string& clip) { return E().audio().PlayCount(clip); }
  void ExpectNothingHeld() {
    EXPECT_FALSE(ItemMover::Dragging());
    EXPECT_FALSE(ItemMover::stop);
    EXPECT_FALSE(CameraController::stop);
    if (TouchController::instance) {
      EXPECT_FALSE(TouchController::instance->selecting());
    }
  }
};

TEST_F(DeskPlay, ThePencilDrawsAPictureInAndTheEraserRubsItOut) {
  Play("4.BedRoom", 1.0f);
  LookAt(9);
  SceneObject* paper = At("/DrawingDesk/Board/Paper");
  auto* sr = paper->GetComponent<eng::SpriteRenderer>();
  ASSERT_FLOAT_EQ(sr->color.a, 0) << "the paper starts blank";
  SceneObject* pencil = At("/DrawingDesk/DeskTop/P0/Pencil");
  Vec3 onPaper = paper->position();

  // Hold the pencil on the paper for four and a half seconds, moving a little.
  eng::test::TouchDownWorld(pencil->position());
  Frames(1);
  ASSERT_EQ(ItemMover::selectedItem.get(), pencil);
  for (int i = 1; i <= 6; ++i) {
    eng::test::TouchMoveWorld(pencil->position() + (onPaper - pencil->position()) * (i / 6.0f));
    Frames(1);
  }
  for (int i = 0; i < 27; ++i) {
    eng::test::TouchMoveWorld(onPaper + Vec3((i % 2) ? 0.2f : -0.2f, 0, 0));
    Seconds(1.0f / 6);
  }
  EXPECT_FLOAT_EQ(sr->color.a, 1) << "four seconds of pencil draw the whole picture";
  EXPECT_GE(Played("pencil_scribble"), 1);
  // Back onto the desk.
  eng::test::TouchMoveWorld(At("/DrawingDesk/DeskTop")->position());
  Frames(2);
  eng::test::TouchUpWorld(At("/DrawingDesk/DeskTop")->position());
  Seconds(0.8f);
  EXPECT_TRUE(pencil->parent() && pencil->parent()->parent() == At("/DrawingDesk/DeskTop"))
      << "the pencil is back on the desk";

  SceneObject* eraser = At("/DrawingDesk/DeskTop/P1/Eraser");
  Carry(eraser, onPaper, {0, 0, 0}, 6);  // carried over and let go: the rub is in the moves only
  Seconds(0.8f);
  float afterShortRub = sr->color.a;
  EXPECT_LE(afterShortRub, 1.0f);
  eng::test::TouchDownWorld(eraser->position());
  Frames(1);
  ASSERT_EQ(ItemMover::selectedItem.get(), eraser);
  eng::test::TouchMoveWorld(onPaper);
  Frames(1);
  for (int i = 0; i < 15; ++i) {
    eng::test::TouchMoveWorld(onPaper + Vec3((i % 2) ? 0.2f : -0.2f, 0, 0));
    Seconds(1.0f / 6);
  }
  EXPECT_FLOAT_EQ(sr->color.a, 0) << "two seconds and a half of eraser rub it out";
  EXPECT_GE(Played("eraser_rub"), 1);
  eng::test::TouchUpWorld(onPaper);
  Seconds(1.0f);
  ExpectNothingHeld();
}

TEST_F(DeskPlay, TheLampFollowsTheFingerWithinItsArmAndLetsGoOfTheView) {
  Play("4.BedRoom", 1.0f);
  LookAt(9);
  SceneObject* head = At("/DrawingDesk/DeskLamp/Upper/Fore/Head");
  auto* arm = At("/DrawingDesk/DeskLamp")->GetComponent<JointedArm>();
  Vec3 base = At("/DrawingDesk/DeskLamp")->position();
  Vec3 grip = head->position();
  eng::test::TouchDownWorld(grip);
  Frames(1);
  ASSERT_TRUE(TouchController::instance->selecting());
  EXPECT_EQ(TouchController::instance->selected(), head);
  EXPECT_TRUE(CameraController::stop) << "the view holds still while the lamp is steered";
  EXPECT_GE(Played("lamp_creak"), 1);
  float camX = At("/Main Camera")->position().x;

  // Up and to the right, within reach: the head goes there.
  Vec3 near = grip + Vec3(-0.3f, 0.3f, 0);
  for (int i = 1; i <= 6; ++i) {
    eng::test::TouchMoveWorld(grip + (near - grip) * (i / 6.0f));
    Frames(1);
  }
  Frames(10);
  EXPECT_NEAR(head->position().x, near.x, 0.05f);
  EXPECT_NEAR(head->position().y, near.y, 0.05f);
  // Far away to the left: the arm stretches towards it, never further than its length.
  eng::test::TouchMoveWorld(grip + Vec3(-6, 3, 0));
  Frames(20);
  float reach = std::hypot(head->position().x - base.x, head->position().y - base.y);
  EXPECT_LE(reach, arm->upperLength + arm->lowerLength + 1e-3f);
  EXPECT_GE(arm->pose().shoulder, arm->shoulderMin - 1e-3f);
  EXPECT_LE(arm->pose().shoulder, arm->shoulderMax + 1e-3f);
  EXPECT_FLOAT_EQ(At("/Main Camera")->position().x, camX) << "the view did not follow the finger";
  eng::test::TouchUpWorld(grip + Vec3(-6, 3, 0));
  Seconds(0.5f);
  ExpectNothingHeld();
  // The next press starts from where the lamp is.
  Vec3 now = head->position();
  eng::test::TouchDownWorld(now);
  Frames(3);
  EXPECT_NEAR(head->position().x, now.x, 0.05f);
  eng::test::TouchUpWorld(now);
  Frames(2);
  ExpectNothingHeld();
}

TEST_F(DeskPlay, DecorationsRunOnTheirOwn) {
  Play("4.BedRoom", 1.0f);
  auto* star = At("/DrawingDesk/NightStar")->GetComponent<eng::SpriteRenderer>();
  auto* card = At("/DrawingDesk/FlipCard");
  std::set<float> alphas;
  std::set<const eng::Sprite*> sides;
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    alphas.insert(star->color.a);
    sides.insert(card->GetComponent<eng::SpriteRenderer>()->sprite.get());
  }
  EXPECT_EQ(alphas, (std::set<float>{0.0f, 1.0f})) << "the star blinks fully off and on";
  EXPECT_EQ(sides.size(), 2u) << "the card shows both its sides";

  Play("3.KitchenLiving", 1.0f);
  int bulbs = 0;
  for (int b = 0; b < 5; ++b) {
    auto* sr = At("/PartyLights/Garland/Bulb" + std::to_string(b))->GetComponent<eng::SpriteRenderer>();
    std::set<std::string> seen;
    for (int i = 0; i < 6; ++i) {
      Seconds(1.0f);
      seen.insert(std::to_string(sr->color.r) + std::to_string(sr->color.g) + std::to_string(sr->color.b));
    }
    bulbs += seen.size() >= 2 ? 1 : 0;
  }
  EXPECT_EQ(bulbs, 5) << "every bulb changes colour";
}

TEST_F(DeskPlay, TheAppleTreeDropsItsThreeApplesThenOnlyRustles) {
  Play("2.Exterior", 1.0f);
  LookAt(-3);
  eng::Vec2 crown = At("/AppleTree/Crown")->GetComponent<eng::BoxCollider2D>()->bounds().center();
  Vec3 at{crown.x, crown.y, 0};
  SceneObject* apples[3];
  for (int a = 0; a < 3; ++a) apples[a] = At("/AppleTree/TreeApple" + std::to_string(a + 1));
  for (int i = 1; i <= 4; ++i) {
    TapAt(at, 0.8f);
    int down = 0;
    for (SceneObject* apple : apples) {
      ASSERT_NE(apple, nullptr);
      if (apple->activeInHierarchy()) {
        ++down;
        EXPECT_LT(apple->position().y, -2.0f) << "a fallen apple lies on the lawn";
      }
    }
    EXPECT_EQ(down, std::min(i, 3)) << "after tap " << i;
  }
  // They came down side by side, not in one pile.
  EXPECT_GT(std::fabs(apples[0]->position().x - apples[1]->position().x), 0.5f);
  EXPECT_GT(std::fabs(apples[1]->position().x - apples[2]->position().x), 0.5f);
  EXPECT_EQ(Played("apple_drop"), 4) << "every tap is answered, also the one that finds no apple";
  ExpectNothingHeld();
}

TEST_F(DeskPlay, ThePuddleSplashesOnlyOnceThereIsOne) {
  Play("2.Exterior", 1.0f);
  SceneObject* puddle = At("/Tap/Puddle");
  LookAt(puddle->position().x);
  auto* splash = At("/Tap/Puddle/Splash")->GetComponent<eng::ParticleSystem>();
  // No water spilt yet: the puddle is not there, and a tap on its place does not splash.
  TapAt(puddle->position(), 0.1f);
  EXPECT_FALSE(splash->isEmitting());
  EXPECT_EQ(Played("puddle_splash"), 0);
  // Water that missed the can made a puddle: a tap splashes it, and again.
  puddle->SetLocalScale({1, 1, 1});
  Frames(1);
  TapAt(puddle->position(), 0.05f);
  EXPECT_TRUE(splash->isPlaying());
  Seconds(1.0f);
  TapAt(puddle->position(), 0.05f);
  EXPECT_EQ(Played("puddle_splash"), 2);
  ExpectNothingHeld();
}

TEST_F(DeskPlay, EmptyMachinesAnswerATap) {
  Play("3.KitchenLiving", 1.0f);
  LookAt(0);
  auto* jm = At("/Props/Juicer")->GetComponent<JucierMachine>();
  eng::Vec2 juicer = jm->GetComponent<eng::BoxCollider2D>()->bounds().center();
  // the juicer starts without fruit: the tap whirrs and nothing runs
  TapAt({juicer.x, juicer.y, 0}, 0.3f);
  EXPECT_EQ(Played("machine_whirr"), 1);
  EXPECT_EQ(Played("juicer"), 0);

  LookAt(-6);
  auto* oven = At("/Openings/Oven")->GetComponent<ForBaking>();
  ASSERT_NE(oven, nullptr);
  // the knobs' strip (its tap area is switched off while there is nothing to bake)
  auto* box = oven->GetComponent<eng::BoxCollider2D>();
  ASSERT_FALSE(box->enabled());
  Vec3 knobs = oven->gameObject()->position() + Vec3(box->offset.x, box->offset.y, 0);
  TapAt(knobs, 0.3f);
  EXPECT_EQ(Played("oven_click"), 1);
  EXPECT_EQ(Played("oven_on"), 0) << "nothing bakes in an empty oven";
  ExpectNothingHeld();
}

TEST_F(DeskPlay, TheToyCarRollsOnALittleWhenLetGoOnTheFloor) {
  Play("6.Garage", 1.0f);
  SceneObject* car = At("/Room/ShelfHigh/Area/P2/ToyCar");
  ASSERT_NE(car, nullptr);
  auto* roll = car->GetComponent<RollWhenLetGo>();
  ASSERT_NE(roll, nullptr);
  LookAt(car->position().x);
  Vec3 to = car->position() + Vec3(1.2f, 0, 0);
  to.y = -3.6f;  // onto the floor
  Carry(car, to);
  Seconds(0.7f);
  EXPECT_TRUE(roll->rolling() || car->position().x > to.x + 0.3f);
  Seconds(1.0f);
  EXPECT_GT(car->position().x, to.x + 0.3f) << "rolled on the way it was carried";
  EXPECT_LT(car->position().x, to.x + roll->rollDistance + 0.05f);
  EXPECT_GE(Played("toy_car_roll"), 1);
  ExpectNothingHeld();
}

}  // namespace
}  // namespace game
