// Threads: the line follows its points, one thread after many enables, the carried end held
// within the thread's length under a long drag, the threads raised to the drag layer only while
// the end is held, and the thread object's drop (an area, or home) giving the drag lock back.
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "game/common/Locks.h"
#include "game/props/AttacherObjects.h"
#include "game/props/ThreadRenderer.h"
#include "tests/game/props/PropsFixture.h"

namespace game::test {
namespace {

// A kite tied to a post: the hidden template supplies the thread, AttacherObjects on the kite
// makes one from it when enabled, and ThreadHandler lets the kite be dragged. The grip starts
// about 3.9 units from the post, so the thread of length 5 begins slack.
class ThreadTest : public PropsFixture {
 protected:
  void SetUp() override {
    PropsFixture::SetUp();
    post = Make("Post", {-3, -2, 0});
    tpl = Make("ThreadTemplate");
    tpl->SetActive(false);
    tpl->tag = "Thread";
    auto* line = tpl->AddComponent<eng::LineRenderer>();
    line->sortingOrder = 2;
    auto* tr = tpl->AddComponent<ThreadRenderer>();
    tr->arrayOfThreadPoints = {Make("From", {}, tpl), Make("To", {}, tpl)};

    kiteObject = Make("Kite", {-1, 2, 0});
    AddSprite(kiteObject, {1.0f, 1.3f}, 3);
    AddBox(kiteObject, {1.0f, 1.3f});
    grip = Make("Grip", {-1, 1.4f, 0}, kiteObject);
    // The kite is switched off while its components are added and filled in, because enabling it
    // creates the thread and needs the post, grip, template and width already set.
    kiteObject->SetActive(false);
    kite = kiteObject->AddComponent<AttacherObjects>();
    kite->startingStaticPoint = post;
    kite->endingMovingPoint = grip;
    kite->ThreadTemplate = tpl;
    kite->threadWidth = 0.05f;
    kite->threadLength = 5.0f;
    kiteObject->AddComponent<ThreadHandler>();
    kiteObject->SetActive(true);
    Frames(2);
  }
  // Leaves the template's own component out of the count, so 0 means that no working thread
  // exists.
  int Threads() {
    int n = 0;
    for (auto* t : E().FindComponents<ThreadRenderer>(false)) n += t->gameObject() != tpl ? 1 : 0;
    return n;
  }
  SceneObject *post = nullptr, *tpl = nullptr, *kiteObject = nullptr, *grip = nullptr;
  AttacherObjects* kite = nullptr;
};

TEST_F(ThreadTest, TheLineRunsFromThePostToTheCarriedPoint) {
  ASSERT_TRUE(kite->threadUsing);
  eng::LineRenderer* l = kite->threadUsing->line();
  ASSERT_EQ(l->positionCount(), 2);
  EXPECT_NEAR(glm::distance(l->GetPosition(0), post->position()), 0, 1e-4f);
  EXPECT_NEAR(glm::distance(l->GetPosition(1), grip->position()), 0, 1e-4f);
  EXPECT_FLOAT_EQ(l->startWidth, 0.05f);
  // The grip is a child of the kite and shifts with it by (2, 1); the line's end has to be there
  // after a single frame.
  kiteObject->SetPosition({1, 3, 0});
  Frames(1);
  EXPECT_NEAR(glm::distance(l->GetPosition(1), grip->position()), 0, 1e-4f) << "it follows the same frame";
}

// Each round disables and enables the kite with a frame in between, so a thread left over from any
// of the five rounds would show up in the count.
TEST_F(ThreadTest, OneThreadAfterManyEnables) {
  for (int i = 0; i < 5; ++i) {
    kiteObject->SetActive(false);
    Frames(1);
    kiteObject->SetActive(true);
    Frames(1);
  }
  EXPECT_EQ(Threads(), 1) << "each enabling replaces the thread instead of adding one";
  kiteObject->SetActive(false);
  Frames(1);
  EXPECT_EQ(Threads(), 0) << "a hidden kite leaves no thread behind";
}

TEST_F(ThreadTest, ALongDragKeepsTheThreadLengthAndTheDropGivesEverythingBack) {
  const Vec3 home = kiteObject->position();
  eng::test::TouchDownWorld(home);
  Frames(1);
  ASSERT_EQ(ItemMover::selectedItem.get(), kiteObject);
  // This pointer is used again after the drop, which works because the test never disables the
  // kite and so its thread is not replaced.
  eng::LineRenderer* l = kite->threadUsing->line();
  EXPECT_EQ(l->sortingLayerName, names::kDragSortingLayer) << "raised while held";
  float longest = 0;
  for (int i = 1; i <= 40; ++i) {  // far to the right and up, well beyond the thread
    eng::test::TouchMoveWorld(home + Vec3(0.4f * i, 0.05f * i, 0));
    Frames(1);
    // Measured in x and y, leaving depth out of the length.
    const Vec3 d = grip->position() - post->position();
    longest = std::max(longest, std::sqrt(d.x * d.x + d.y * d.y));
  }
  // The two bounds work together: the upper one catches a stretched thread, the lower one a kite
  // that hardly moved and so never tested the limit.
  EXPECT_LE(longest, 5.0f + 1e-3f) << "the carried point never gets further than the thread";
  EXPECT_GT(longest, 4.9f) << "the drag pulled it taut";
  // The lift is at the drag's last point: step 40 gives 0.4 * 40 = 16 and 0.05 * 40 = 2.
  eng::test::TouchUpWorld(home + Vec3(16, 2, 0));
  Frames(1);
  Seconds(0.5f);
  EXPECT_NEAR(glm::distance(kiteObject->position(), home), 0, 1e-3f) << "it flies back home";
  EXPECT_FALSE(ItemMover::stop) << "the thread object's drop gives the drag lock back";
  EXPECT_FALSE(CameraController::stop);
  EXPECT_EQ(l->sortingLayerName, names::kDefaultSortingLayer) << "the thread leaves the drag layer";
}

TEST_F(ThreadTest, ADropOnAnAcceptedAreaSettlesOnItsPointAndFreesTheLock) {
  PlacingObjectData* hook = MakeArea("Hook", {1, 1, 0}, {1.5f, 1.5f}, 1);
  Accept(kite, hook);
  // With the kite at (1, 1) the grip hangs at (1, 0.4), about 4.7 from the post, so the hook is
  // within the thread's reach.
  DragTo(kiteObject->position(), {1, 1, 0});
  EXPECT_EQ(kiteObject->parent(), hook->arrayOfPoints[0].get());
  EXPECT_FALSE(ItemMover::stop);
}

TEST_F(ThreadTest, ALineDrawSetsItsStartOnceAndItsEndEveryFrame) {
  SceneObject* a = Make("A", {0, 0, 0});
  SceneObject* b = Make("B", {1, 1, 0});
  SceneObject* o = Make("Line");
  auto* line = o->AddComponent<eng::LineRenderer>();
  auto* d = o->AddComponent<LineDraw>();
  d->line = line;
  d->StartingPoint = a;
  d->EndingPoint = b;
  // The start is taken during these frames. Moving A to (-2, 0) afterwards must leave point 0 at
  // the origin, while point 1 follows B to (3, 2).
  Frames(2);
  a->SetPosition({-2, 0, 0});
  b->SetPosition({3, 2, 0});
  Frames(1);
  EXPECT_NEAR(glm::distance(line->GetPosition(0), Vec3(0, 0, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(line->GetPosition(1), Vec3(3, 2, 0)), 0, 1e-5f);
}

}  // namespace
}  // namespace game::test
