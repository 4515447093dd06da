/*
 * Checks when tweens start, move and finish, counted in frames of 1/60 s, and how easing, delay,
 * loops and time scales shape that. Many tests stop one frame before an expected event and then
 * step one more, so an event that is off by a single frame fails. The easing curves are also
 * tested by themselves, as plain functions that need no engine.
 */
#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

class TweenTiming : public EngineTest {};

// Midpoints worked out by hand from each curve's formula.
TEST(TweenEase, MidpointsAndExactEnds) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // For example, InOutSine at 0.25 is (1 - cos 45°) / 2 = 0.1464, and InBounce at 0.5 mirrors
  // OutBounce: 1 - 0.765625 = 0.234375. OutBack may exceed 1 on the way.
  const Case cases[] = {
      {Ease::Linear, 0.5f, 0.5f},        {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InQuad, 0.25f, 0.0625f},    {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.5f, 0.5f},     {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
  }
  // Walks the enum by number, so it relies on values without gaps from 0 up to InOutElastic; a
  // curve placed after that one would not be covered.
  for (int e = 0; e <= static_cast<int>(Ease::InOutElastic); ++e) {
    SCOPED_TRACE(e);
    EXPECT_EQ(EaseValue(static_cast<Ease>(e), 0), 0);
    // Exact on purpose: a curve ending at 0.9999 would leave a tween just short of its end value.
    EXPECT_EQ(EaseValue(static_cast<Ease>(e), 1), 1);
    EXPECT_EQ(EaseValue(static_cast<Ease>(e), 1.5f), 1);  // clamped
    EXPECT_EQ(EaseValue(static_cast<Ease>(e), -0.5f), 0);
  }
}

TEST_F(TweenTiming, EaseShapesTheTweenAndOutQuadIsTheDefault) {
  SceneObject* a = Make("A");
  SceneObject* b = Make("B");
  SceneObject* c = Make("C");
  Tweens::LocalMoveX(a, 8, 0.5f);
  Tweens::LocalMoveX(b, 8, 0.5f).SetEase(Ease::InQuad);
  Tweens::LocalMoveX(c, 8, 0.5f).SetEase(Ease::OutBack);
  // Halfway the curves give 0.75, 0.25 and about 1.088, so the three objects stand at 6, 2 and
  // about 8.7.
  Frames(15);
  EXPECT_NEAR(a->localPosition().x, 6, 1e-4);
  EXPECT_NEAR(b->localPosition().x, 2, 1e-4);
  EXPECT_NEAR(c->localPosition().x, 8 * 1.0876975f, 1e-4);  // overshoots, then settles
  Frames(15);
  EXPECT_EQ(c->localPosition().x, 8);
}

TEST_F(TweenTiming, DelayThenStartCallbackThenCompletion) {
  SceneObject* o = Make("O");
  std::vector<std::string> log;
  TweenRef t = Tweens::LocalMoveY(o, 1, 0.5f)
                   .SetDelay(0.25f)
                   .OnStart([&] { log.push_back("start " + std::to_string(Time::frameCount())); })
                   .OnComplete([&] { log.push_back("done " + std::to_string(Time::frameCount())); });
  // Taken before any frame runs. The 15-frame delay then puts the start at f0 + 15, and the 30
  // frames of the move count from there to f0 + 45.
  const int64_t f0 = Time::frameCount();
  Frames(14);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(t.IsStarted());
  Frames(1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "start " + std::to_string(f0 + 15));
  EXPECT_TRUE(t.IsStarted());
  Frames(29);
  EXPECT_EQ(log.size(), 1u);
  Frames(1);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], "done " + std::to_string(f0 + 45));
  EXPECT_EQ(o->localPosition().y, 1);
}

TEST_F(TweenTiming, YoyoGoesThereAndBack) {
  SceneObject* o = Make("O");
  int completions = 0;
  Tweens::LocalMoveX(o, 4, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
    ++completions;
  });
  Frames(30);
  EXPECT_NEAR(o->localPosition().x, 4, 1e-4);
  Frames(15);
  EXPECT_NEAR(o->localPosition().x, 2, 1e-4);  // halfway back
  EXPECT_EQ(completions, 0);
  // The second loop ends where the first began. Completion is called once for the whole set of
  // loops, so it was still 0 after the turn at frame 30.
  Frames(15);
  EXPECT_EQ(o->localPosition().x, 0);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Tweens::IsTweening(o));
}

TEST_F(TweenTiming, RestartJumpsBackEachLoop) {
  SceneObject* o = Make("O");
  int completions = 0;
  Tweens::LocalMoveX(o, 4, 0.5f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completions; });
  Frames(45);
  EXPECT_NEAR(o->localPosition().x, 2, 1e-4);  // second loop, halfway from the start again
  // Three loops take 90 frames and this stops at 89, just before the only completion.
  Frames(15 + 29);
  EXPECT_LT(o->localPosition().x, 4);
  EXPECT_EQ(completions, 0);
  Frames(1);
  EXPECT_EQ(o->localPosition().x, 4);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTiming, EndlessLoopKeepsRunning) {
  SceneObject* o = Make("O");
  bool done = false;
  TweenRef t =
      Tweens::Scale(o, {2, 2, 2}, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        done = true;
      });
  // That is 615 frames, an even number of finished loops plus half of one, so the scale is on its
  // way up from 1 to 2. The looser tolerance leaves room for rounding that builds up over so many
  // steps.
  Seconds(10.25f);  // 20 loops and a half: halfway in a forward loop
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(Tweens::Count(o), 1);
  EXPECT_FALSE(done);
  EXPECT_NEAR(o->localScale().x, 1.5f, 1e-3);
  Frames(15);
  EXPECT_NEAR(o->localScale().x, 2, 1e-3);
  Frames(15);
  EXPECT_NEAR(o->localScale().x, 1.5f, 1e-3);  // and back down
  EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTiming, TimeScaleZeroHoldsScaledTweensWhileUnscaledRunOn) {
  SceneObject* game = Make("Game");
  SceneObject* menu = Make("Menu");
  Tweens::LocalMoveX(game, 1, 0.5f).SetEase(Ease::Linear);
  bool menuDone = false;
  // SetUpdate(true) puts this tween on unscaled time, so it finishes while the game clock stands
  // still.
  Tweens::LocalMoveX(menu, 1, 0.5f).SetEase(Ease::Linear).SetUpdate(true).OnComplete([&] {
    menuDone = true;
  });
  Frames(15);
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_NEAR(game->localPosition().x, 0.5f, 1e-4);
  EXPECT_EQ(menu->localPosition().x, 1);
  EXPECT_TRUE(menuDone);
  Time::SetTimeScale(2);  // and a faster clock finishes it in half the frames
  // Fifteen frames of the move are left and each frame now counts double: 7 frames make 14, the
  // eighth makes 16. The extra step past the end must still land exactly on 1.
  Frames(7);
  EXPECT_TRUE(Tweens::IsTweening(game));
  Frames(1);
  EXPECT_EQ(game->localPosition().x, 1);
  EXPECT_FALSE(Tweens::IsTweening(game));
}

TEST_F(TweenTiming, PerTweenTimeScale) {
  SceneObject* o = Make("O");
  TweenRef t = Tweens::LocalMoveX(o, 1, 0.5f).SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(o->localPosition().x, 0);
  // The 30 frames at scale 0 used up none of the duration, so at double speed the full 30 frames'
  // worth takes 15.
  t.SetTimeScale(2);
  Frames(15);
  EXPECT_EQ(o->localPosition().x, 1);
}

}  // namespace
}  // namespace eng::test
