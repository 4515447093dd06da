/*
 * Checks what becomes of running tweens when they are killed or paused, or when their target or
 * linked owner is destroyed. Tweens are picked by target through static calls that return how many
 * they touched. The tests start tweens, step a fixed number of frames (0.5 s is 30 frames) and
 * compare positions, callback counts and the number of live tweens. Frames stepped after a kill
 * show that nothing goes on running unseen.
 */
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

class TweenControl : public EngineTest {};

TEST_F(TweenControl, KillWithAndWithoutCompletion) {
  struct Case {
    bool complete;
    LoopType loop;
    int loops;
    float expectedX;  // where the object is right after the kill
  };
  // Fifteen frames of a 30-frame linear move from 0 to 4 put x at 2, which is where a kill without
  // completion leaves it. With completion x goes to where the last loop would have ended.
  const Case cases[] = {
      {false, LoopType::Restart, 1, 2},  // left where it was
      {true, LoopType::Restart, 1, 4},   // jumps to the end
      {true, LoopType::Yoyo, 2, 0},      // an even yoyo ends back at its start
      {true, LoopType::Yoyo, -1, 4},     // an endless one stops at its end value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.complete) + " loops " + std::to_string(c.loops));
    // A new object for each case, so x starts from 0 and no tween of an earlier case counts.
    SceneObject* o = Make("O");
    int completions = 0;
    Tweens::LocalMoveX(o, 4, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.loop).OnComplete([&] {
      ++completions;
    });
    Frames(15);
    EXPECT_EQ(Tweens::Kill(o, c.complete), 1);
    EXPECT_NEAR(o->localPosition().x, c.expectedX, 1e-4);
    EXPECT_EQ(completions, c.complete ? 1 : 0);
    EXPECT_EQ(Tweens::Count(o), 0);
    // Runs past the time at which the single move would have ended: a tween still alive would
    // shift x or call the callback a second time.
    Frames(30);
    EXPECT_NEAR(o->localPosition().x, c.expectedX, 1e-4);
    EXPECT_EQ(completions, c.complete ? 1 : 0);
  }
}

TEST_F(TweenControl, KillOfAStillDelayedTweenWithCompletionRunsStartThenComplete) {
  SceneObject* o = Make("O", {1, 0, 0});
  std::vector<std::string> log;
  Tweens::LocalMoveX(o, 5, 1).SetDelay(2).OnStart([&] { log.push_back("start"); }).OnComplete([&] {
    log.push_back("done");
  });
  // Three frames are far short of the 2 s delay. The kill skips the rest of the wait but still
  // runs the start callback first, so a completion callback can count on what the start callback
  // set up.
  Frames(3);
  Tweens::Kill(o, true);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "done"}));
  EXPECT_EQ(o->localPosition().x, 5);
}

TEST_F(TweenControl, KillByTargetLeavesOtherTargets) {
  SceneObject* a = Make("A");
  SceneObject* b = Make("B");
  auto* rendererOfA = a->AddComponent<SpriteRenderer>();
  Tweens::LocalMoveX(a, 1, 0.5f);
  Tweens::Scale(a, {2, 2, 2}, 0.5f);
  Tweens::Color(rendererOfA, eng::Color{0, 0, 0, 0}, 0.5f);
  bool bDone = false;
  Tweens::LocalMoveX(b, 1, 0.5f).OnComplete([&] { bDone = true; });
  EXPECT_EQ(Tweens::Count(a), 2);
  EXPECT_EQ(Tweens::Count(rendererOfA), 1);
  EXPECT_EQ(Tweens::Kill(a), 2);
  EXPECT_EQ(Tweens::Count(a), 0);
  EXPECT_EQ(Tweens::Count(rendererOfA), 1);  // the renderer is its own target
  EXPECT_EQ(Tweens::Count(b), 1);
  Frames(30);
  EXPECT_TRUE(bDone);
  // No frame ran before the kill, so 0 also shows that Kill without a second argument does not
  // jump to the end value.
  EXPECT_EQ(a->localPosition().x, 0);
  EXPECT_EQ(rendererOfA->color, (eng::Color{0, 0, 0, 0}));
}

TEST_F(TweenControl, KillAll) {
  SceneObject* a = Make("A");
  SceneObject* b = Make("B");
  int completions = 0;
  Tweens::LocalMoveX(a, 1, 0.5f).OnComplete([&] { ++completions; });
  Tweens::LocalMoveY(b, 1, 0.5f).OnComplete([&] { ++completions; });
  Frames(2);
  // After two of 30 frames both moves are barely under way, so the end values below come from the
  // kill itself.
  EXPECT_EQ(Tweens::KillAll(true), 2);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(a->localPosition().x, 1);
  EXPECT_EQ(b->localPosition().y, 1);
  Tweens::LocalMoveX(a, 3, 0.5f).OnComplete([&] { ++completions; });
  // Without an argument the tween is dropped and its completion stays silent, so the count remains
  // 2.
  EXPECT_EQ(Tweens::KillAll(), 1);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(E().tweens().Count(), 0);
}

TEST_F(TweenControl, PauseAndPlayByTarget) {
  SceneObject* a = Make("A");
  SceneObject* b = Make("B");
  Tweens::LocalMoveX(a, 1, 0.5f).SetEase(Ease::Linear);
  Tweens::LocalMoveX(b, 1, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_EQ(Tweens::Pause(a), 1);
  // Pause returns how many tweens it changed, not how many it found.
  EXPECT_EQ(Tweens::Pause(a), 0);  // already paused
  Frames(30);
  EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-4);
  EXPECT_EQ(b->localPosition().x, 1);
  EXPECT_TRUE(Tweens::IsTweening(a));  // a paused tween still counts
  EXPECT_EQ(Tweens::Count(a), 1);
  // The pause came halfway, so 15 of the 30 frames are left. The 30 frames spent paused are not
  // made up for: x goes on from 0.5 and reaches 1 only after those 15.
  EXPECT_EQ(Tweens::Play(a), 1);
  Frames(15);
  EXPECT_EQ(a->localPosition().x, 1);
  EXPECT_FALSE(Tweens::IsTweening(a));
}

TEST_F(TweenControl, DestroyedTargetEndsSilently) {
  SceneObject* o = Make("O");
  SceneObject* child = Make("Child", {}, o);
  auto* r = child->AddComponent<SpriteRenderer>();
  SceneObject* other = Make("Other");
  auto* otherRenderer = other->AddComponent<SpriteRenderer>();
  int calls = 0;
  Tweens::LocalMoveX(o, 1, 0.5f).OnComplete([&] { ++calls; });
  // The delay lasts 6 frames and the target goes after 3, so this covers a tween that dies while
  // still waiting: its start callback must not run either.
  Tweens::Scale(child, {2, 2, 2}, 0.5f).SetDelay(0.1f).OnStart([&] { ++calls; });
  Tweens::Color(r, eng::Color{0, 0, 0, 1}, 0.5f).OnComplete([&] { ++calls; });
  Tweens::Size(otherRenderer, {2, 2}, 0.5f).OnComplete([&] { ++calls; });
  Frames(3);
  E().Destroy(o);              // parent goes: its child's and renderer's tweens too
  E().Destroy(otherRenderer);  // only the component goes
  Frames(40);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(E().tweens().Count(), 0);
  // Asks for completion after the fact: tweens of destroyed targets must be gone from the manager,
  // not kept and completed on request.
  EXPECT_EQ(Tweens::KillAll(true), 0);
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenControl, LinkedOwnerEndsTheTweenSilently) {
  SceneObject* target = Make("Target");
  SceneObject* owner = Make("Owner");
  bool called = false;
  // The link ties the tween to the life of a second object. The target stays alive here, so only
  // the loss of the owner can stop the move.
  Tweens::LocalMoveX(target, 1, 0.5f).SetLink(owner).OnComplete([&] { called = true; });
  Frames(2);
  E().Destroy(owner);
  Frames(40);
  EXPECT_FALSE(called);
  EXPECT_FALSE(Tweens::IsTweening(target));
  EXPECT_LT(target->localPosition().x, 1);
}

TEST_F(TweenControl, CallbacksMayKillAndAddTweensWhileTheyAdvance) {
  SceneObject* a = Make("A");
  SceneObject* b = Make("B");
  SceneObject* c = Make("C");
  std::vector<std::string> log;
  // a and b end in the same step; a's completion kills b (made later, not yet completed) and
  // starts a follow-up on its own target.
  Tweens::LocalMoveX(a, 1, 0.5f).OnComplete([&] {
    log.push_back("a");
    Tweens::Kill(b);
    Tweens::LocalMoveY(a, 2, 0.5f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("a2"); });
  });
  Tweens::LocalMoveX(b, 1, 0.5f).OnComplete([&] { log.push_back("b"); });
  // c's start kills c itself: no value, no completion.
  Tweens::LocalMoveX(c, 1, 0.5f)
      .OnStart([&] {
        log.push_back("c start");
        Tweens::Kill(c);
      })
      .OnComplete([&] { log.push_back("c"); });
  // c's start callback runs in the first frame and a's completion in the thirtieth. b is due in
  // that same frame, so its absence from the log shows that a kill made during the step already
  // holds for tweens whose turn comes later in it.
  Frames(30);
  EXPECT_EQ(log, (std::vector<std::string>{"c start", "a"}));
  // Only the follow-up counts; the finished move on the same target is already out.
  EXPECT_EQ(Tweens::Count(a), 1);
  EXPECT_EQ(a->localPosition().y, 0);  // the follow-up first moves in the next frame
  EXPECT_EQ(c->localPosition().x, 0);
  Frames(15);
  EXPECT_NEAR(a->localPosition().y, 1, 1e-4);
  Frames(15);
  EXPECT_EQ(log, (std::vector<std::string>{"c start", "a", "a2"}));
}

TEST_F(TweenControl, CompletionThatKillsEverythingWithCompletion) {
  SceneObject* a = Make("A");
  SceneObject* b = Make("B");
  std::vector<std::string> log;
  Tweens::LocalMoveX(a, 1, 0.1f).OnComplete([&] {
    log.push_back("a");
    // This runs inside a's own completion. KillAll must finish b but must not complete a again, or
    // the callback would call itself without end; the log with one "a" shows that.
    Tweens::KillAll(true);
  });
  Tweens::LocalMoveX(b, 1, 1).OnComplete([&] { log.push_back("b"); });
  Frames(6);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(b->localPosition().x, 1);
  EXPECT_EQ(E().tweens().Count(), 0);
  // Covers the full second b was made for, so a late second completion would show up in the log.
  Frames(60);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenControl, HandleOutlivesItsTweenAndItsEngine) {
  SceneObject* o = Make("O");
  TweenRef t = Tweens::LocalMoveX(o, 1, 0.1f);
  Frames(6);
  EXPECT_FALSE(t.IsActive());
  // The tween has ended, so each call in the chain must do nothing and still return a handle that
  // the next one can use.
  t.SetDelay(1).Kill(true);  // does nothing
  // With the engine gone, handles and static calls must still answer: not playing, 0 killed, and
  // an empty handle for a new tween without a target.
  engine.reset();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_EQ(Tweens::KillAll(), 0);
  EXPECT_FALSE(Tweens::LocalMoveX(nullptr, 1, 1).IsActive());
}

}  // namespace
}  // namespace eng::test
