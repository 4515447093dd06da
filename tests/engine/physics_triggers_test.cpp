/*
 * Checks which enter, stay and exit hooks the 2D physics step sends for trigger colliders, to whom
 * and in what order. Listener components append one line per hook to a shared global log; a step
 * helper empties that log, runs one fixed step and hands back a copy, so a test compares a step's
 * complete event list at once. Tests that read the log after running whole frames clear it
 * themselves first. The last test replaces hand-written expectations with a brute-force model that
 * runs beside the engine for many steps.
 */
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/physics_test_util.h"

namespace eng::test {
namespace {

// Shared by all listeners, so the order of lines across objects is the order in which the hooks
// ran. It outlives a single test, hence the clearing in SetUp.
std::vector<std::string> g_log;

// Logs "<object>.<hook>(<other object or null>)".
class TriggerLog : public Component {
  ENG_COMPONENT(TriggerLog)
 public:
  void OnTriggerEnter2D(Collider2D* other) override { Note("Enter", other); }
  void OnTriggerStay2D(Collider2D* other) override { Note("Stay", other); }
  void OnTriggerExit2D(Collider2D* other) override { Note("Exit", other); }

 private:
  void Note(const char* hook, Collider2D* other) {
    // The other collider may be null when it has already been freed, so it is tested before its
    // object is asked for a name.
    g_log.push_back(gameObject()->name + "." + hook + "(" + (other ? other->gameObject()->name : "null") +
                    ")");
  }
};

class TriggersTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
  }
  // Unit boxes keep the distances readable: two of them on one axis overlap at a centre distance
  // of 0.9 and are apart at 1.1.
  SceneObject* Logged(const std::string& name, Vec3 pos, bool trigger) {
    SceneObject* o = Make(name, pos);
    AddBox(o, {1, 1}, trigger);
    o->AddComponent<TriggerLog>();
    return o;
  }
  /// One fixed step; returns what it logged.
  std::vector<std::string> Step() {
    // Old lines are dropped first so the result holds this step's events only. Calling FixedStep
    // directly runs no frame, so objects destroyed just before still exist during the step.
    g_log.clear();
    E().physics().FixedStep();
    return g_log;
  }
  using Log = std::vector<std::string>;
};

TEST_F(TriggersTest, EnterThenStayThenExitOnBothObjects) {
  SceneObject* area = Logged("area", {0, 0, 0}, true);
  SceneObject* cup = Logged("cup", {3, 0, 0}, false);
  EXPECT_EQ(Step(), Log{});
  cup->SetPosition({0.9f, 0, 0});
  EXPECT_EQ(Step(), (Log{"area.Enter(cup)", "cup.Enter(area)"}));
  EXPECT_EQ(Step(), (Log{"area.Stay(cup)", "cup.Stay(area)"}));
  EXPECT_EQ(Step(), (Log{"area.Stay(cup)", "cup.Stay(area)"}));
  cup->SetPosition({1.1f, 0, 0});
  EXPECT_EQ(Step(), (Log{"area.Exit(cup)", "cup.Exit(area)"}));
  EXPECT_EQ(Step(), Log{});
  (void)area;
}

TEST_F(TriggersTest, ExitsComeBeforeEntersBeforeStaysEachInPairOrder) {
  Logged("a", {0, 0, 0}, true);
  SceneObject* b = Logged("b", {0.5f, 0, 0}, false);
  SceneObject* c = Logged("c", {5, 0, 0}, true);
  Logged("d", {0, 0.5f, 0}, false);
  // b and d overlap too, in the square from (0, 0) to (0.5, 0.5), but neither is a trigger, so
  // they add no lines.
  EXPECT_EQ(Step(), (Log{"a.Enter(b)", "b.Enter(a)", "a.Enter(d)", "d.Enter(a)"}));
  b->SetPosition({5.5f, 0, 0});  // leaves a, meets c
  c->SetPosition({5, 0, 0});
  // One step holds all three kinds: a-b ends, b-c starts, a-d goes on. Within a pair the object
  // made first hears first, which is why b comes before c although c is the trigger.
  EXPECT_EQ(Step(), (Log{"a.Exit(b)", "b.Exit(a)", "b.Enter(c)", "c.Enter(b)", "a.Stay(d)", "d.Stay(a)"}));
}

TEST_F(TriggersTest, OnlyPairsWithATriggerOnDifferentObjects) {
  Logged("solidA", {0, 0, 0}, false);
  Logged("solidB", {0.2f, 0, 0}, false);
  SceneObject* self = Make("self");
  AddBox(self, {1, 1}, true);
  AddCircle(self, 1);  // its own colliders never pair
  self->AddComponent<TriggerLog>();
  // The groups sit 20 units apart so that no pair can form across them.
  self->SetPosition({20, 0, 0});
  EXPECT_EQ(Step(), Log{});
  // Two triggers do pair, once.
  Logged("t1", {40, 0, 0}, true);
  Logged("t2", {40.5f, 0, 0}, true);
  EXPECT_EQ(Step(), (Log{"t1.Enter(t2)", "t2.Enter(t1)"}));
}

// Each way of ending takes the cup's side away while the area stays, so only the area hears the
// exit. No frame runs between ending and step, so even a destroyed cup can still be named in the
// event.
TEST_F(TriggersTest, PairEndingThroughOneSideGoesToTheSurvivorOnly) {
  struct Case {
    const char* label;
    std::function<void(Engine&, SceneObject*)> end;
  };
  const Case cases[] = {
      {"collider disabled",
       [](Engine&, SceneObject* o) { o->GetComponent<Collider2D>()->SetEnabled(false); }},
      {"object deactivated", [](Engine&, SceneObject* o) { o->SetActive(false); }},
      {"object destroyed", [](Engine& e, SceneObject* o) { e.Destroy(o); }},
      {"collider destroyed", [](Engine& e, SceneObject* o) { e.Destroy(o->GetComponent<Collider2D>()); }},
  };
  for (const Case& c : cases) {
    SceneObject* area = Logged("area", {0, 0, 0}, true);
    SceneObject* cup = Logged("cup", {0.5f, 0, 0}, false);
    Step();
    c.end(E(), cup);
    EXPECT_EQ(Step(), (Log{"area.Exit(cup)"})) << c.label;
    EXPECT_EQ(Step(), Log{}) << c.label;
    E().Destroy(area);
    E().Destroy(cup);
    // The next round reuses both names, so the frame that frees the destroyed objects has to run
    // first.
    Frames(1);
    ASSERT_EQ(E().FindObject("area"), nullptr) << c.label;
  }
}

TEST_F(TriggersTest, OtherIsNullWhenTheEndedSideNoLongerExists) {
  Logged("area", {0, 0, 0}, true);
  SceneObject* cup = Logged("cup", {0.5f, 0, 0}, false);
  Step();
  // The frame frees the cup before physics has dealt with the ended pair, so the exit can only
  // carry null. A fixed step inside that frame would send the exit early and leave nothing for the
  // step below.
  E().Destroy(cup);
  Time::SetTimeScale(0);  // no fixed step in the frame that frees the cup
  Frames(1);
  ASSERT_EQ(E().FindObject("cup"), nullptr);
  EXPECT_EQ(Step(), (Log{"area.Exit(null)"}));
}

TEST_F(TriggersTest, AReEnabledSideEntersAgainAndDisabledBehavioursStillHear) {
  SceneObject* area = Logged("area", {0, 0, 0}, true);
  SceneObject* cup = Logged("cup", {0.5f, 0, 0}, false);
  area->GetComponent<TriggerLog>()->SetEnabled(false);  // hooks reach it anyway
  EXPECT_EQ(Step(), (Log{"area.Enter(cup)", "cup.Enter(area)"}));
  auto* box = cup->GetComponent<Collider2D>();
  box->SetEnabled(false);
  // The disabled box has left the world, so its own object hears no exit.
  EXPECT_EQ(Step(), (Log{"area.Exit(cup)"}));
  box->SetEnabled(true);
  EXPECT_EQ(Step(), (Log{"area.Enter(cup)", "cup.Enter(area)"}));
  // Turning the trigger flag off ends the pair on both sides.
  area->GetComponent<Collider2D>()->isTrigger = false;
  EXPECT_EQ(Step(), (Log{"area.Exit(cup)", "cup.Exit(area)"}));
}

TEST_F(TriggersTest, FramesRunTheStepsAtTheFixedRate) {
  Logged("area", {0, 0, 0}, true);
  Logged("cup", {0.5f, 0, 0}, false);
  g_log.clear();
  Seconds(0.2f);  // ten fixed steps of 0.02 s
  // Ten steps log two lines each, 20 in all; the bound tolerates nine steps.
  ASSERT_GE(g_log.size(), 18u);
  EXPECT_EQ(g_log[0], "area.Enter(cup)");
  size_t stays = 0;
  for (const auto& s : g_log) stays += s == "area.Stay(cup)";
  // With ten steps the area logs one Enter and nine Stays, which is half of the 20 lines.
  EXPECT_EQ(stays + 1, g_log.size() / 2);
}

// A pair of two colliders that stood still is not looked at again; every way one of them can
// change without its object being dragged must still start or end the pair.
TEST_F(TriggersTest, StillPairsStartAndEndWhateverChangesOneSide) {
  struct Case {
    const char* label;
    bool startsInside;
    std::function<void(SceneObject* area, SceneObject* cup)> change;
    // Only the first events after the change; the Stay lines that follow are cut off before
    // comparing.
    Log expected;
  };
  // The area's right edge is at 0.5. A box 6 wide centred at 3 reaches back to 0 and overlaps; an
  // offset of -2.1 puts the centre at 0.9, which overlaps too; a 0.1 box at 0.9 begins at 0.85 and
  // lets go.
  const Case cases[] = {
      {"moved by a tween",
       false,
       [](SceneObject*, SceneObject* cup) {
         Tweens::Move(cup, {0.5f, 0, 0}, 0.05f);
       },
       {"area.Enter(cup)", "cup.Enter(area)"}},
      {"its parent moved",
       false,
       [](SceneObject*, SceneObject* cup) {
         SceneObject* holder = Engine::Get().FindObject("holder");
         cup->SetParent(holder);
         // Carries the cup from 3 to 0.9 without a position call on the cup itself.
         holder->SetPosition({-2.1f, 0, 0});
       },
       {"area.Enter(cup)", "cup.Enter(area)"}},
      {"box grown",
       false,
       [](SceneObject*, SceneObject* cup) { cup->GetComponent<BoxCollider2D>()->size.x = 6; },
       {"area.Enter(cup)", "cup.Enter(area)"}},
      {"offset moved",
       false,
       [](SceneObject*, SceneObject* cup) { cup->GetComponent<BoxCollider2D>()->offset = Vec2(-2.1f, 0); },
       {"area.Enter(cup)", "cup.Enter(area)"}},
      {"box shrunk",
       true,
       [](SceneObject*, SceneObject* cup) { cup->GetComponent<BoxCollider2D>()->size = Vec2(0.1f, 0.1f); },
       {"area.Exit(cup)", "cup.Exit(area)"}},
      {"trigger flag turned off",
       true,
       [](SceneObject* area, SceneObject*) { area->GetComponent<Collider2D>()->isTrigger = false; },
       {"area.Exit(cup)", "cup.Exit(area)"}},
      {"collider disabled",
       true,
       [](SceneObject* area, SceneObject*) { area->GetComponent<Collider2D>()->SetEnabled(false); },
       {"cup.Exit(area)"}},
  };
  for (const Case& c : cases) {
    Make("holder");
    SceneObject* area = Logged("area", {0, 0, 0}, true);
    SceneObject* cup = Logged("cup", {c.startsInside ? 0.9f : 3.0f, 0, 0}, false);
    // The first step takes in the new colliders and the second finds them unmoved, so the change
    // acts on a pair that is already at rest.
    Step();
    EXPECT_EQ(Step(), c.startsInside ? (Log{"area.Stay(cup)", "cup.Stay(area)"}) : Log{}) << c.label;
    c.change(area, cup);
    g_log.clear();
    Seconds(0.1f);  // frames: the tween runs, the steps follow
    Log got = g_log;
    // The min leaves a log that is too short at its own length, as resize would pad it with empty
    // strings.
    got.resize(std::min(got.size(), c.expected.size()));
    EXPECT_EQ(got, c.expected) << c.label;
    for (const char* name : {"area", "cup", "holder"}) E().Destroy(E().FindObject(name));
    Frames(1);
  }
}

// Turning a collider into a trigger starts its pairs with what already lay under it, even with
// another plain collider only.
TEST_F(TriggersTest, BecomingATriggerStartsPairsWithWhatAlreadyOverlaps) {
  SceneObject* mat = Logged("mat", {0, 0, 0}, false);
  Logged("cup", {0.5f, 0, 0}, false);
  EXPECT_EQ(Step(), Log{});
  // After this step both colliders have stood still without forming a pair, so the flag alone has
  // to bring their overlap into play.
  EXPECT_EQ(Step(), Log{});
  mat->GetComponent<Collider2D>()->isTrigger = true;
  EXPECT_EQ(Step(), (Log{"mat.Enter(cup)", "cup.Enter(mat)"}));
  EXPECT_EQ(Step(), (Log{"mat.Stay(cup)", "cup.Stay(mat)"}));
}

// A collider that goes and a new one made in its place between two steps (it may take over the
// old one's slot in the world): the old pair ends, the new one starts.
TEST_F(TriggersTest, ANewColliderInTheOldOnesPlaceMakesItsOwnPair) {
  Logged("area", {0, 0, 0}, true);
  SceneObject* cup = Logged("cup", {0.5f, 0, 0}, false);
  Step();
  E().Destroy(cup->GetComponent<Collider2D>());
  Time::SetTimeScale(0);
  Frames(1);  // the old collider is gone before the next step
  AddBox(cup, {1, 1});
  // The exit goes to the area alone because the cup's old collider is freed; the new box overlaps
  // in the same step, yet it counts as an Enter, not a Stay.
  EXPECT_EQ(Step(), (Log{"area.Exit(null)", "area.Enter(cup)", "cup.Enter(area)"}));
  EXPECT_EQ(Step(), (Log{"area.Stay(cup)", "cup.Stay(area)"}));
}

// Many colliders, most standing still, a few changed each step in every way there is: each
// step's events are exactly what the overlaps of all pairs, tested afresh, say they must be.
TEST_F(TriggersTest, EventsMatchEveryPairTestedAfreshOverManySteps) {
  struct Thing {
    std::string name;
    SceneObject* object;
    Collider2D* collider;
  };
  std::vector<Thing> things;
  SceneObject* shelf = Make("shelf");
  // Sixty colliders in an 8 by 8 area overlap often. Every tenth is a child of the shelf, so one
  // shelf move shifts six of them together.
  for (int i = 0; i < 60; ++i) {
    const std::string name = "t" + std::to_string(i);
    SceneObject* o =
        Make(name, {Random::Range(0.0f, 8.0f), Random::Range(0.0f, 8.0f), 0}, i % 10 == 0 ? shelf : nullptr);
    Collider2D* c = i % 3 == 0
                        ? static_cast<Collider2D*>(AddCircle(o, Random::Range(0.2f, 1.0f), i % 2 == 0))
                        : AddBox(o, {Random::Range(0.3f, 2.0f), Random::Range(0.3f, 2.0f)}, i % 4 == 0);
    o->AddComponent<TriggerLog>();
    things.push_back({name, o, c});
  }
  // Pairs by index: things were made in index order, so this is the pairs' creation order.
  using PairSet = std::set<std::pair<size_t, size_t>>;
  // The reference answer: all 1770 index pairs with i below j are tested from the current shapes,
  // with nothing kept between calls.
  auto afresh = [&] {
    PairSet out;
    for (size_t i = 0; i < things.size(); ++i)
      for (size_t j = i + 1; j < things.size(); ++j) {
        Collider2D *a = things[i].collider, *b = things[j].collider;
        if (!a->inWorld() || !b->inWorld() || (!a->isTrigger && !b->isTrigger)) continue;
        if (a->worldShape().Overlaps(b->worldShape())) out.insert({i, j});
      }
    return out;
  };
  // Has to build the same text as TriggerLog::Note, or no line would match.
  auto note = [&](size_t self, const char* hook, size_t other) {
    return things[self].name + "." + hook + "(" + things[other].name + ")";
  };
  PairSet last;
  int changes = 0;
  for (int step = 0; step < 150; ++step) {
    for (int k = 0; k < 3; ++k) {
      // The three picks may hit the same thing, so one change can undo another; the events must
      // reflect only the state that the step finds.
      Thing& t = things[static_cast<size_t>(Random::Range(0, static_cast<int>(things.size())))];
      switch (Random::Range(0, 6)) {
        case 0:
          t.object->SetPosition({Random::Range(0.0f, 8.0f), Random::Range(0.0f, 8.0f), 0});
          break;
        case 1:
          t.collider->isTrigger = !t.collider->isTrigger;
          break;
        case 2:
          t.collider->SetEnabled(!t.collider->enabled());
          break;
        case 3:
          if (auto* box = dynamic_cast<BoxCollider2D*>(t.collider))
            box->size = Vec2(Random::Range(0.3f, 3.0f), 0.5f);
          break;
        case 4:
          t.collider->offset = Vec2(Random::Range(-1.0f, 1.0f), 0);
          break;
        default:
          shelf->SetPosition({Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), 0});
          break;
      }
    }
    const Log got = Step();
    const PairSet now = afresh();
    Log expected;
    // A side that is no longer in the world gets no exit line. The sets iterate by first and then
    // second index, which gives the pair order within each kind of event.
    for (const auto& [a, b] : last)
      if (!now.count({a, b})) {
        if (things[a].collider->inWorld()) expected.push_back(note(a, "Exit", b));
        if (things[b].collider->inWorld()) expected.push_back(note(b, "Exit", a));
      }
    for (const auto& [a, b] : now)
      if (!last.count({a, b}))
        expected.push_back(note(a, "Enter", b)), expected.push_back(note(b, "Enter", a));
    for (const auto& [a, b] : now)
      if (last.count({a, b})) expected.push_back(note(a, "Stay", b)), expected.push_back(note(b, "Stay", a));
    ASSERT_EQ(got, expected) << "step " << step;
    EXPECT_EQ(E().physics().overlapCount(), now.size()) << "step " << step;
    changes += now != last;
    last = now;
  }
  EXPECT_GT(changes, 30);  // the walk did start and end pairs all along
}

}  // namespace
}  // namespace eng::test
