// The touch selector: the object drawn highest under the finger is selected, its press, hold and
// release callbacks run in order, and a touch that picked something up, or came while the screen
// is owned elsewhere, selects nothing; a selection cut short gives back what its press took.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/GameManager.h"
#include "game/input/ActionHandler.h"
#include "game/input/CameraController.h"
#include "game/input/TouchController.h"
#include "game/props/HingeMachinesObjects.h"
#include "tests/game/PlayFixture.h"

namespace game::test {
namespace {

class TouchSelectionTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    GameManager::Instance().ForUI = false;
    GameManager::Instance().ForMiniGame = false;
    selector = Make("Selector")->AddComponent<TouchController>();
    Frames(1);
  }
  void TearDown() override {
    GameManager::Instance().ForUI = false;
    GameManager::Instance().ForMiniGame = false;
    PlayFixture::TearDown();
  }

  /// A 1 x 1 selectable at `pos` with a sprite of `order` (and a child sprite of `childOrder`) that
  /// records its callbacks under `name`.
  ActionHandler* MakeSelectable(const std::string& name, Vec3 pos, int order, int childOrder = -1000,
                                bool dragable = true) {
    SceneObject* o = Make(name, pos);
    AddSprite(o, {1, 1}, order);
    AddBox(o, {1, 1}, true);
    if (childOrder != -1000) {
      SceneObject* c = Make(name + "Child", {}, o);
      AddSprite(c, {0.5f, 0.5f}, childOrder);
      c->SetActive(false);  // inactive descendants count too
    }
    auto* h = o->AddComponent<ActionHandler>();
    h->isDragable = dragable;
    h->OnMouseDown = [this, name] { calls.push_back(name + " down"); };
    h->OnMouseDrag = [this, name] { calls.push_back(name + " drag"); };
    h->OnMouseUp = [this, name] { calls.push_back(name + " up"); };
    return h;
  }

  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& c : calls) n += c == what ? 1 : 0;
    return n;
  }

  TouchController* selector = nullptr;
  std::vector<std::string> calls;
};

struct PickCase {
  const char* name;
  int orderA, childA, orderB, childB;
  const char* chosen;  // "A", "B" or "" (nothing)
};

class SelectionOrder : public TouchSelectionTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(SelectionOrder, TheHighestDrawnObjectUnderTheFingerIsSelected) {
  const PickCase& c = GetParam();
  MakeSelectable("A", {1, 1, 0}, c.orderA, c.childA);
  MakeSelectable("B", {1.2f, 1, 0}, c.orderB, c.childB);
  Frames(1);
  SceneObject* got = TouchController::SelectionAt({1.1f, 1, 0});
  EXPECT_EQ(got ? got->name : std::string(), std::string(c.chosen));
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionOrder,
                         ::testing::Values(PickCase{"FiveOverThree", 3, -1000, 5, -1000, "B"},
                                           PickCase{"ThreeUnderFive", 5, -1000, 3, -1000, "A"},
                                           // a descendant's order counts, also an inactive one
                                           PickCase{"ChildLifts", 3, 9, 5, -1000, "A"},
                                           // equal orders keep the earlier hit
                                           PickCase{"TieKeepsFirst", 4, -1000, 4, -1000, "A"},
                                           // orders of 0 or less are never selected
                                           PickCase{"ZeroNever", 0, -1000, -3, -1000, ""},
                                           PickCase{"ZeroLosesToOne", 0, -1000, 1, -1000, "B"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchSelectionTest, PressHoldReleaseRunInOrder) {
  MakeSelectable("Head", {1, 1, 0}, 5);
  eng::test::TouchDownWorld({1, 1, 0});
  Frames(1);
  EXPECT_EQ(selector->selected() ? selector->selected()->name : "", "Head");
  EXPECT_TRUE(selector->selecting());
  Frames(3);  // held: a drag every frame, moved or not
  eng::test::TouchMoveWorld({1.5f, 1, 0});
  Frames(1);
  eng::test::TouchUpWorld({1.5f, 1, 0});
  Frames(1);
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls.front(), "Head down");
  EXPECT_EQ(calls.back(), "Head up");
  EXPECT_EQ(Count("Head drag"), 4);
  EXPECT_FALSE(selector->selecting());
  EXPECT_EQ(selector->selected(), nullptr);
}

TEST_F(TouchSelectionTest, NotDragableGetsNoHold) {
  MakeSelectable("Card", {1, 1, 0}, 5, -1000, false);
  eng::test::TouchDownWorld({1, 1, 0});
  Frames(3);
  eng::test::TouchUpWorld({1, 1, 0});
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"Card down", "Card up"}));
}

TEST_F(TouchSelectionTest, AnObjectWithoutHandlerOrCallbacksRunsNothing) {
  SceneObject* bare = Make("Bare", {1, 1, 0});
  AddSprite(bare, {1, 1}, 7);
  AddBox(bare, {1, 1}, true);
  auto* h = Make("Empty", {-2, 1, 0})->AddComponent<ActionHandler>();
  AddSprite(h->gameObject(), {1, 1}, 7);
  AddBox(h->gameObject(), {1, 1}, true);
  Frames(1);
  for (Vec3 at : {Vec3{1, 1, 0}, Vec3{-2, 1, 0}}) {
    eng::test::TouchDownWorld(at);
    Frames(2);
    eng::test::TouchUpWorld(at);
    Frames(1);
    EXPECT_FALSE(selector->selecting());
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(TouchSelectionTest, ATouchThatPicksSomethingUpNeverAlsoSelects) {
  // A carriable cup lies over the selectable: the drag controller takes the touch.
  MakeSelectable("Head", {1, 1, 0}, 5);
  MakeItem("Cup", {1, 1, 0}, {0.6f, 0.6f}, 3);
  Frames(1);
  eng::test::TouchDownWorld({1, 1, 0});
  Frames(2);
  EXPECT_TRUE(ItemMover::Dragging());
  eng::test::TouchUpWorld({1, 1, 0});
  Seconds(0.6f);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(selector->selecting());
}

TEST_F(TouchSelectionTest, ScreenOwnedElsewhereSelectsNothingAndEndsARunningSelection) {
  MakeSelectable("Head", {1, 1, 0}, 5);
  for (int which = 0; which < 2; ++which) {
    calls.clear();
    bool& flag = which == 0 ? GameManager::Instance().ForUI : GameManager::Instance().ForMiniGame;
    flag = true;
    eng::test::TouchDownWorld({1, 1, 0});
    Frames(2);
    EXPECT_TRUE(TouchController::IsStop);
    eng::test::TouchUpWorld({1, 1, 0});
    Frames(1);
    EXPECT_TRUE(calls.empty()) << which;
    flag = false;
    Frames(1);
    EXPECT_FALSE(TouchController::IsStop) << "the selector lowers its own stop";

    // A popup opening in the middle of a selection: its release runs once, then nothing more.
    eng::test::TouchDownWorld({1, 1, 0});
    Frames(2);
    flag = true;
    Frames(3);
    EXPECT_TRUE(selector->touchPassed());
    eng::test::TouchUpWorld({1, 1, 0});
    Frames(1);
    flag = false;
    Frames(1);
    EXPECT_EQ(Count("Head down"), 1);
    EXPECT_EQ(Count("Head up"), 1);
    EXPECT_FALSE(selector->selecting());
    EXPECT_FALSE(selector->touchPassed()) << "cleared at the lift";
  }
}

TEST_F(TouchSelectionTest, TheSystemTakingTheTouchOrTheObjectGoingAwayEndsTheSelection) {
  ActionHandler* h = MakeSelectable("Head", {1, 1, 0}, 5);
  eng::test::TouchDownWorld({1, 1, 0});
  Frames(2);
  eng::test::TouchCancel(Vec2{0, 0});
  Frames(1);
  EXPECT_EQ(Count("Head up"), 1);
  EXPECT_FALSE(selector->selecting());

  eng::test::TouchDownWorld({1, 1, 0});
  Frames(2);
  h->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_EQ(Count("Head up"), 2);
  eng::test::TouchUpWorld({1, 1, 0});
  Frames(1);
  EXPECT_EQ(Count("Head up"), 2) << "the lift after an early end is not forwarded";
}

TEST_F(TouchSelectionTest, HandleHoldsTheViewOnlyWhileSteeredAndMovesItsTarget) {
  SceneObject* target = Make("IK", {1, 1, 0});
  SceneObject* head = Make("LampHead", {1, 1, 0});
  AddSprite(head, {1, 1}, 6);
  AddBox(head, {1, 1}, true);
  auto* hinge = head->AddComponent<HingeMachinesObjects>();
  hinge->IK_CCD = target;
  Frames(1);
  ASSERT_NE(head->GetComponent<ActionHandler>(), nullptr) << "the handle joins the selector by itself";

  eng::test::TouchDownWorld({1.2f, 1, 0});
  Frames(1);
  EXPECT_TRUE(CameraController::stop);
  eng::test::TouchMoveWorld({2.2f, 0.5f, 0});
  Frames(2);
  EXPECT_NEAR(target->position().x, 2.2f, 1e-3f)
      << "the target follows the finger, kept at the handle.s distance from it";
  EXPECT_NEAR(target->position().y, 0.5f, 1e-3f);
  // A popup opens mid-steer: the handle's hold on the view is given back at once.
  GameManager::Instance().ForUI = true;
  Frames(1);
  EXPECT_FALSE(CameraController::stop);
  EXPECT_FALSE(hinge->steering());
  eng::test::TouchUpWorld({2.2f, 0.5f, 0});
  Frames(1);
  GameManager::Instance().ForUI = false;
  Frames(1);
  EXPECT_FALSE(CameraController::stop);
}

}  // namespace
}  // namespace game::test
