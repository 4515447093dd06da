/*
 * Checks three small placement behaviours on scenes built in code. A held shaker tilts, pours and
 * plays the shared loop until it is let go; a bed's collider is off while something lies on its
 * point; a clothes point pulls its first child back to its centre. The shaker tests go through
 * touches and the item mover, while the others change parents and positions directly and then let
 * frames run. Most checks depend on how much time or how many frames have passed since the change.
 */
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/Tweens.h"
#include "game/placement/ForSettingClothesInCenter.h"
#include "game/placement/HandlingBedIssue.h"
#include "game/placement/InteractableEventHandler.h"
#include "tests/game/PlayFixture.h"

namespace game::test {
namespace {

// ---------------------------------------------------------------------------------------------
// A salt shaker that tilts, pours and rattles while held.

class TiltTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    shaker = MakeItem("Shaker", {-2, -3.5f, 0});
    // A rest angle other than zero shows that release returns to the angle the shaker had at the
    // start, not simply to upright.
    shaker->gameObject()->SetEulerAngles({0, 0, 10});
    SceneObject* grains = Make("Grains", {}, shaker->gameObject());
    ps = grains->AddComponent<eng::ParticleSystem>();
    ps->playOnAwake = false;
    ps->Stop();  // added to an active object, it has already started
    handler = shaker->gameObject()->AddComponent<InteractableEventHandler>();
    handler->rotationAngle = 120;
    handler->grainPS = ps;
    handler->soundToPlay = TestClip("rattle", 2.0f);
    Frames(2);
  }
  float Angle() const { return shaker->gameObject()->eulerAngles().z; }
  void PickUp() {
    eng::test::TouchDownWorld(shaker->gameObject()->position());
    Frames(1);
    // A failed ASSERT leaves this helper but not the test that called it, so later checks may fail
    // as well.
    ASSERT_EQ(ItemMover::selectedItem.get(), shaker->gameObject());
  }
  void Release() {
    eng::test::TouchUpWorld(shaker->gameObject()->position());
    Frames(1);
  }

  Interactable* shaker = nullptr;
  eng::ParticleSystem* ps = nullptr;
  InteractableEventHandler* handler = nullptr;
};

TEST_F(TiltTest, HeldItTiltsPoursAndLoopsThenStraightensAndStopsOnRelease) {
  EXPECT_NEAR(handler->startAngle(), 10, 1e-3);
  ASSERT_FALSE(ps->isEmitting());
  PickUp();
  Seconds(0.25f);
  // The bounds are wide on purpose, so the easing stays free. Half way through the 0.5 s tilt from
  // 10 to 120 degrees, an even turn would be at 65.
  EXPECT_GT(Angle(), 20);  // on its way, not there yet
  EXPECT_LT(Angle(), 115);
  Seconds(0.3f);
  EXPECT_NEAR(Angle(), 120, 1e-2);
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_TRUE(sound->loopSource->isPlaying());
  EXPECT_EQ(sound->loopSource->clip, handler->soundToPlay);

  Release();
  // Straightening is quicker than tilting: it has to be complete within 0.25 s.
  Seconds(0.25f);
  EXPECT_NEAR(Angle(), 10, 1e-2);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_FALSE(sound->loopSource->isPlaying());
}

TEST_F(TiltTest, WithoutGrainsOrSoundItOnlyTilts) {
  // Only the handler's reference is cleared. The particle system is still there, so the test can
  // see that nobody starts it.
  handler->grainPS = eng::Ref<eng::ParticleSystem>();
  handler->soundToPlay = {};
  PickUp();
  Seconds(0.55f);
  EXPECT_NEAR(Angle(), 120, 1e-2);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_FALSE(sound->loopSource->isPlaying());
  Release();
  Seconds(0.25f);
  EXPECT_NEAR(Angle(), 10, 1e-2);
}

TEST_F(TiltTest, ADisabledHandlerNoLongerListens) {
  handler->SetEnabled(false);
  PickUp();
  Seconds(0.55f);
  EXPECT_NEAR(Angle(), 10, 1e-2);
  EXPECT_FALSE(ps->isEmitting());
  // Enabled while the shaker is still held: the pick-up was missed, so the tilt is expected only
  // after a release and a new pick-up.
  handler->SetEnabled(true);  // listening again from the next pick-up on
  Release();
  // Lets the released shaker settle, so the next PickUp finds it at rest and can select it.
  Seconds(0.7f);
  PickUp();
  Seconds(0.55f);
  EXPECT_NEAR(Angle(), 120, 1e-2);
}

// ---------------------------------------------------------------------------------------------
// A bed that gives way to whoever lies on it, and a clothes point that keeps its garment centred.

class AidsTest : public eng::test::EngineTest {};

TEST_F(AidsTest, BedColliderIsOffExactlyWhileItsPointHoldsSomething) {
  SceneObject* bed = Make("Bed");
  auto* box = bed->AddComponent<eng::BoxCollider2D>();
  SceneObject* point = Make("Point", {0, 0.5f, 0}, bed);
  bed->AddComponent<HandlingBedIssue>()->myChild = point;
  Frames(2);
  EXPECT_TRUE(box->enabled());

  SceneObject* sleeper = Make("Sleeper", {}, point);
  Frames(1);
  EXPECT_FALSE(box->enabled());
  // Only the change of occupancy switches it: someone else may turn it on meanwhile.
  box->SetEnabled(true);
  Frames(3);
  EXPECT_TRUE(box->enabled());

  sleeper->SetParent(nullptr, true);
  // Switched off by hand because the step above left it on; otherwise the check below would pass
  // without the bed doing anything.
  box->SetEnabled(false);
  Frames(1);
  EXPECT_TRUE(box->enabled());
}

/// Lays `who` on `point` after a timed wait, as the drop's release does.
class TimedLayDown : public eng::Behaviour {
  ENG_COMPONENT(TimedLayDown)
 public:
  eng::Ref<SceneObject> who, point;
  long landedFrame = -1;
  void Start() override { StartSequence(Lay()); }
  eng::Sequence Lay() {
    co_await eng::Seconds(0.05f);
    who->SetParent(point.get(), true);
    // Recorded right after the change of parent, so the test can compare the collider in that very
    // frame.
    landedFrame = static_cast<long>(eng::Time::frameCount());
  }
};

TEST_F(AidsTest, TheBedsColliderGoesInTheFrameTheSleeperLandsByATimedDropOrATween) {
  for (bool byTween : {false, true}) {
    SceneObject* bed = Make("Bed");
    auto* box = bed->AddComponent<eng::BoxCollider2D>();
    SceneObject* point = Make("Point", {0, 0.5f, 0}, bed);
    bed->AddComponent<HandlingBedIssue>()->myChild = point;
    SceneObject* sleeper = Make("Sleeper", {3, 0, 0});
    Frames(2);
    long landed = -1;
    if (byTween) {
      // The callback holds references to locals of this pass, so the tween has to finish before
      // the pass ends: it takes 0.1 s and the loop below waits up to 30 frames.
      eng::Tweens::Move(sleeper, point->position(), 0.1f).OnComplete([&] {
        sleeper->SetParent(point, true);
        landed = static_cast<long>(eng::Time::frameCount());
      });
    } else {
      auto* lay = Make("Dropper")->AddComponent<TimedLayDown>();
      lay->who = sleeper;
      lay->point = point;
    }
    // Stops at the landing or as soon as the collider goes off. If it went off before anything
    // landed, landed would still be -1 and the check after the loop would fail.
    for (int i = 0; i < 30 && box->enabled(); ++i) {
      Frames(1);
      if (auto* lay = E().FindComponent<TimedLayDown>()) landed = lay->landedFrame;
      if (landed >= 0) {
        EXPECT_FALSE(box->enabled()) << (byTween ? "tween" : "timed drop") << ": the same frame";
        break;
      }
    }
    EXPECT_GE(landed, 0);
    // Needed between the passes: a TimedLayDown left from the first would be found in the second
    // and hand over its old landing frame.
    E().ClearScene();
  }
}

TEST_F(AidsTest, BedWithoutPointOrColliderDoesNothing) {
  SceneObject* bed = Make("Bed");
  bed->AddComponent<HandlingBedIssue>();
  SceneObject* cot = Make("Cot");
  SceneObject* point = Make("Point", {}, cot);
  cot->AddComponent<HandlingBedIssue>()->myChild = point;
  Make("Baby", {}, point);
  Frames(2);
  // Occupancy is followed even without a collider to switch, so the cot reports its baby; the bed
  // has no point and stays unoccupied.
  EXPECT_TRUE(cot->GetComponent<HandlingBedIssue>()->occupied());
  EXPECT_FALSE(bed->GetComponent<HandlingBedIssue>()->occupied());
}

TEST_F(AidsTest, ClothesPointPutsItsFirstChildBackAtTheCentre) {
  SceneObject* point = Make("Peg", {2, 1, 0});
  point->AddComponent<ForSettingClothesInCenter>();
  SceneObject* shirt = Make("Shirt", {}, point);
  SceneObject* sock = Make("Sock", {}, point);
  // Both children start off centre, so the checks below can tell that the first is pulled back and
  // the second is left where it was.
  shirt->SetLocalPosition({0.3f, -0.2f, 0});
  sock->SetLocalPosition({0.1f, 0.1f, 0});
  Frames(1);
  EXPECT_EQ(shirt->localPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(sock->localPosition(), Vec3(0.1f, 0.1f, 0));
  // The centring is not done just once: a shirt moved away later is back at the point's own world
  // position, (2, 1), a frame afterwards.
  shirt->SetPosition({5, 5, 0});
  Frames(1);
  EXPECT_EQ(shirt->position(), Vec3(2, 1, 0));
}

}  // namespace
}  // namespace game::test
