#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/engine/physics_test_util.h"

namespace eng::test {
namespace {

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
    g_log.push_back(gameObject()->name + "." + hook + "(" + (other ? other->gameObject()->name : "null") + ")");
  }
};

class TriggersTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
  }
  SceneObject* Logged(const std::string& name, Vec3 pos, bool trigger) {
    SceneObject* o = Make(name, pos);
    AddBox(o, {1, 1}, trigger);
    o->AddComponent<TriggerLog>();
    return o;
  }
  /// One fixed step; returns what it logged.
  std::vector<std::string> Step() {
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
  EXPECT_EQ(Step(), (Log{"a.Enter(b)", "b.Enter(a)", "a.Enter(d)", "d.Enter(a)"}));
  b->SetPosition({5.5f, 0, 0});  // leaves a, meets c
  c->SetPosition({5, 0, 0});
  EXPECT_EQ(Step(), (Log{"a.Exit(b)", "b.Exit(a)", "b.Enter(c)", "c.Enter(b)", "a.Stay(d)", "d.Stay(a)"}));
}

TEST_F(TriggersTest, OnlyPairsWithATriggerOnDifferentObjects) {
  Logged("solidA", {0, 0, 0}, false);
  Logged("solidB", {0.2f, 0, 0}, false);
  SceneObject* self = Make("self");
  AddBox(self, {1, 1}, true);
  AddCircle(self, 1);  // its own colliders never pair
  self->AddComponent<TriggerLog>();
  self->SetPosition({20, 0, 0});
  EXPECT_EQ(Step(), Log{});
  // Two triggers do pair, once.
  Logged("t1", {40, 0, 0}, true);
  Logged("t2", {40.5f, 0, 0}, true);
  EXPECT_EQ(Step(), (Log{"t1.Enter(t2)", "t2.Enter(t1)"}));
}

TEST_F(TriggersTest, PairEndingThroughOneSideGoesToTheSurvivorOnly) {
  struct Case {
    const char* label;
    std::function<void(Engine&, SceneObject*)> end;
  };
  const Case cases[] = {
      {"collider disabled", [](Engine&, SceneObject* o) { o->GetComponent<Collider2D>()->SetEnabled(false); }},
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
    Frames(1);
    ASSERT_EQ(E().FindObject("area"), nullptr) << c.label;
  }
}

TEST_F(TriggersTest, OtherIsNullWhenTheEndedSideNoLongerExists) {
  Logged("area", {0, 0, 0}, true);
  SceneObject* cup = Logged("cup", {0.5f, 0, 0}, false);
  Step();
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
  ASSERT_GE(g_log.size(), 18u);
  EXPECT_EQ(g_log[0], "area.Enter(cup)");
  size_t stays = 0;
  for (const auto& s : g_log) stays += s == "area.Stay(cup)";
  EXPECT_EQ(stays + 1, g_log.size() / 2);
}

}  // namespace
}  // namespace eng::test
