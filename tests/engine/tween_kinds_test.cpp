/*
 * Checks which value each kind of tween writes and when. A table drives the kinds through one
 * common run, and the other tests take up single rules: world moves under a scaled parent, axes
 * that stay independent, the path a rotation takes, the moment the start value is read, and bad
 * input. Linear easing is set where a value halfway is compared, so that it can be worked out by
 * simple division.
 */
#include <cmath>
#include <functional>
#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

/// True when two rotations are the same turn (q and -q included).
bool SameRotation(const Quat& a, const Quat& b, float tol = 1e-4f) {
  // For unit quaternions the dot product is the cosine of half the angle between them, and abs
  // makes q and -q equal. The default tolerance lets about 1.6 degrees pass.
  return std::abs(glm::dot(a, b)) > 1 - tol;
}

/// Angle of `deg` from 0, folded into [0, 180].
float FromZero(float deg) {
  // Readings on both sides of zero become comparable: 350 and -10 both give 10, and 180 is the
  // largest result.
  float d = std::fmod(std::abs(deg), 360.0f);
  return d > 180 ? 360 - d : d;
}

class TweenKinds : public EngineTest {};

// Every kind, started at a known state: each must be off its end one frame early and land on the
// end value exactly on the frame its duration runs out (0.5 s = 30 frames).
TEST_F(TweenKinds, EachKindReachesItsEndExactlyAtItsDuration) {
  struct Kind {
    const char* name;
    std::function<TweenRef(SceneObject*, SpriteRenderer*)> start;
    std::function<bool(SceneObject*, SpriteRenderer*)> atEnd;
  };
  const Vec3 p{3, -2, 1};
  const eng::Color c{0.2f, 0.4f, 0.6f, 0.5f};
  // Apart from the rotations, atEnd compares with ==, so the last frame must write the end value
  // itself and not an interpolation that comes close.
  const Kind kinds[] = {
      {"Move", [&](SceneObject* o, SpriteRenderer*) { return Tweens::Move(o, p, 0.5f); },
       [&](SceneObject* o, SpriteRenderer*) { return o->position() == p; }},
      {"LocalMove", [&](SceneObject* o, SpriteRenderer*) { return Tweens::LocalMove(o, p, 0.5f); },
       [&](SceneObject* o, SpriteRenderer*) { return o->localPosition() == p; }},
      {"LocalMoveX", [](SceneObject* o, SpriteRenderer*) { return Tweens::LocalMoveX(o, 4.5f, 0.5f); },
       [](SceneObject* o, SpriteRenderer*) {
         // Only x may change; 1 and 2 are the y and z the object was made with. The Y and Z kinds
         // check the same for their axes.
         return o->localPosition() == Vec3{4.5f, 1, 2};
       }},
      {"LocalMoveY", [](SceneObject* o, SpriteRenderer*) { return Tweens::LocalMoveY(o, 4.5f, 0.5f); },
       [](SceneObject* o, SpriteRenderer*) {
         return o->localPosition() == Vec3{0.5f, 4.5f, 2};
       }},
      {"LocalMoveZ", [](SceneObject* o, SpriteRenderer*) { return Tweens::LocalMoveZ(o, 4.5f, 0.5f); },
       [](SceneObject* o, SpriteRenderer*) {
         return o->localPosition() == Vec3{0.5f, 1, 4.5f};
       }},
      {"Rotate",
       [](SceneObject* o, SpriteRenderer*) {
         return Tweens::Rotate(o, {0, 40, 75}, 0.5f);
       },
       [](SceneObject* o, SpriteRenderer*) {
         // The tight tolerance matters at frame 29. Eased progress is then about 0.997, which
         // leaves this turn roughly a quarter of a degree short, and the default tolerance would
         // already take that for the end.
         return SameRotation(o->rotation(), EulerToQuat({0, 40, 75}), 1e-7f);
       }},
      {"LocalRotate",
       [](SceneObject* o, SpriteRenderer*) {
         return Tweens::LocalRotate(o, {20, 0, 200}, 0.5f);
       },
       [](SceneObject* o, SpriteRenderer*) {
         return SameRotation(o->localRotation(), EulerToQuat({20, 0, 200}), 1e-7f);
       }},
      {"Scale",
       [](SceneObject* o, SpriteRenderer*) {
         return Tweens::Scale(o, {2, 0.5f, 1}, 0.5f);
       },
       [](SceneObject* o, SpriteRenderer*) {
         return o->localScale() == Vec3{2, 0.5f, 1};
       }},
      {"Color", [&](SceneObject*, SpriteRenderer* r) { return Tweens::Color(r, c, 0.5f); },
       [&](SceneObject*, SpriteRenderer* r) { return r->color == c; }},
      {"Size",
       [](SceneObject*, SpriteRenderer* r) {
         return Tweens::Size(r, {3.25f, 0.75f}, 0.5f);
       },
       [](SceneObject*, SpriteRenderer* r) {
         return r->size == Vec2{3.25f, 0.75f};
       }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    SceneObject* o = Make(k.name, {0.5f, 1, 2});
    auto* r = o->AddComponent<SpriteRenderer>();
    r->drawMode = SpriteDrawMode::sliced;
    // SetEase returns the handle, so t still refers to the tween when OnComplete is added below
    // and when IsActive is asked at the end.
    TweenRef t = k.start(o, r).SetEase(Ease::InOutSine);
    bool done = false;
    t.OnComplete([&] { done = true; });
    Frames(29);
    EXPECT_FALSE(k.atEnd(o, r));
    EXPECT_FALSE(done);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_TRUE(k.atEnd(o, r));
    EXPECT_TRUE(done);
    EXPECT_FALSE(t.IsActive());
    Frames(3);  // nothing moves it afterwards
    EXPECT_TRUE(k.atEnd(o, r));
  }
}

TEST_F(TweenKinds, WorldMoveUnderAMovedScaledParent) {
  SceneObject* parent = Make("P", {10, 0, 0});
  parent->SetLocalScale({2, 2, 1});
  // The position is in world space: the child starts at world x 10, which is local 0 under this
  // parent. Halfway to (4, 6) is therefore (7, 3).
  SceneObject* child = Make("C", {10, 0, 0}, parent);
  Tweens::Move(child, {4, 6, 0}, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(child->position().x, 7, 1e-4);
  EXPECT_NEAR(child->position().y, 3, 1e-4);
  Frames(15);
  EXPECT_NEAR(child->position().x, 4, 1e-5);
  EXPECT_NEAR(child->position().y, 6, 1e-5);
  // The parent's offset and scale are taken out again: (4 - 10) / 2 = -3 for x and 6 / 2 = 3 for
  // y.
  EXPECT_NEAR(child->localPosition().x, -3, 1e-5);
  EXPECT_NEAR(child->localPosition().y, 3, 1e-5);
}

TEST_F(TweenKinds, SingleAxisMovesLeaveTheOtherAxesToOtherTweens) {
  SceneObject* o = Make("O");
  Tweens::LocalMoveX(o, 2, 0.5f).SetEase(Ease::Linear);
  Tweens::LocalMoveY(o, -4, 0.25f).SetEase(Ease::Linear);
  // After 15 of 30 frames x is at 1, while y has finished its 15 frames at -4. A tween on x that
  // wrote the whole vector would pull y back in the frames that follow.
  Frames(15);
  EXPECT_EQ(o->localPosition(), (Vec3{1, -4, 0}));
  Frames(15);
  EXPECT_EQ(o->localPosition(), (Vec3{2, -4, 0}));
}

TEST_F(TweenKinds, RotateTakesTheShortestWayThroughZero) {
  for (bool local : {false, true}) {
    SCOPED_TRACE(local ? "local" : "world");
    SceneObject* o = Make("Dial");
    // From 350 to 10 is 20 degrees forward through 0, or 340 back. Frame 15 must read 355 and
    // frame 30 about 0, where the reading may fall on either side of zero, hence FromZero.
    o->SetEulerAngles({0, 0, 350});
    TweenRef t = local ? Tweens::LocalRotate(o, {0, 0, 10}, 1) : Tweens::Rotate(o, {0, 0, 10}, 1);
    t.SetEase(Ease::Linear);
    float widest = 0;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      widest = std::max(widest, FromZero(o->eulerAngles().z));
      if (i == 29) {
        EXPECT_LT(FromZero(o->eulerAngles().z), 0.01f);  // halfway: at 0
      }
      if (i == 14) {
        EXPECT_NEAR(o->eulerAngles().z, 355, 0.01f);
      }
    }
    // The long way round would pass 180, so a limit just above 10 rules it out for each frame, not
    // just for the two that are sampled.
    EXPECT_LE(widest, 10.001f);
    EXPECT_NEAR(o->eulerAngles().z, 10, 1e-3);
  }
}

TEST_F(TweenKinds, RotateAboutXPastNinetyTurnsOnlyAboutX) {
  // 120 about x reads back as (60, 180, 180); the turn must still stay about x alone.
  SceneObject* o = Make("Lid");
  o->SetLocalEulerAngles({120, 0, 0});
  // Interpolating the angles as read back would start from (60, 180, 180) and swing about y and z
  // as well. Halfway from 120 to 140 must be a plain 130 about x.
  Tweens::LocalRotate(o, {140, 0, 0}, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_TRUE(SameRotation(o->localRotation(), EulerToQuat({130, 0, 0})));
  Frames(15);
  EXPECT_TRUE(SameRotation(o->localRotation(), EulerToQuat({140, 0, 0})));
}

TEST_F(TweenKinds, StartValueIsReadAfterTheDelay) {
  SceneObject* o = Make("O");
  Tweens::LocalMoveX(o, 10, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
  Frames(5);
  EXPECT_EQ(o->localPosition().x, 0);  // untouched while it waits
  o->SetLocalPosition({6, 0, 0});
  // Ten frames use up the rest of the 15-frame delay and 15 more are half of the move. From 6 to
  // 10 that gives 8; a start value read when the tween was made would give 5.
  Frames(10 + 15);
  EXPECT_NEAR(o->localPosition().x, 8, 1e-4);
}

TEST_F(TweenKinds, BadInputGivesAnEmptyHandleOrAnInstantEnd) {
  TweenRef none = Tweens::Move(nullptr, {1, 1, 1}, 1);
  bool called = false;
  // A missing target gives a handle that takes the whole chain of calls without effect, so callers
  // need no null check. The last line of the test confirms that Kill(true) did not run the
  // callback.
  none.SetEase(Ease::OutBack).SetDelay(1).OnComplete([&] { called = true; }).Kill(true);
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(Tweens::Color(nullptr, eng::Color{}, 1).IsActive());
  EXPECT_EQ(Tweens::Count(nullptr), 0);
  EXPECT_EQ(Tweens::Kill(nullptr), 0);

  // NaN is listed because any ordered comparison with it is false, so a test such as duration <= 0
  // would miss it. All three must end in the first frame, on the end value and with the completion
  // called.
  for (float bad : {-1.0f, 0.0f, std::nanf("")}) {
    SCOPED_TRACE(bad);
    SceneObject* o = Make("O");
    bool done = false;
    Tweens::LocalMove(o, {1, 2, 3}, bad).OnComplete([&] { done = true; });
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(o->localPosition(), (Vec3{1, 2, 3}));
  }
  Frames(1);
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace eng::test
