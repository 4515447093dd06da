#include <string>
#include <vector>

#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

std::vector<std::string> g_hooks;

class OnlyUpdate : public Component {
  ENG_COMPONENT(OnlyUpdate)
 public:
  std::string tag;
  void Update() override { g_hooks.push_back(tag + ".Update"); }
};

class OnlyLate : public Component {
  ENG_COMPONENT(OnlyLate)
 public:
  std::string tag;
  void LateUpdate() override { g_hooks.push_back(tag + ".LateUpdate"); }
};

class Everything : public Component {
  ENG_COMPONENT(Everything)
 public:
  std::string tag;
  void FixedUpdate() override { g_hooks.push_back(tag + ".FixedUpdate"); }
  void Update() override { g_hooks.push_back(tag + ".Update"); }
  void LateUpdate() override { g_hooks.push_back(tag + ".LateUpdate"); }
};

class Quiet : public Component {
  ENG_COMPONENT(Quiet)
};

// Inherits OnlyUpdate's override and adds one of its own, through the macro.
class UpdateAndFixed : public OnlyUpdate {
  ENG_COMPONENT(UpdateAndFixed)
 public:
  void FixedUpdate() override { g_hooks.push_back(tag + ".FixedUpdate"); }
};

// Derived from a concrete component without the macro: the engine cannot know what it overrides.
class NoMacro : public OnlyUpdate {
 public:
  void LateUpdate() override { g_hooks.push_back(tag + ".LateUpdate"); }
};

class StayListener : public Component {
  ENG_COMPONENT(StayListener)
 public:
  void OnTriggerStay2D(Collider2D*) override {}
};

class ExitListener : public Component {
  ENG_COMPONENT(ExitListener)
 public:
  void OnTriggerExit2D(Collider2D*) override {}
};

class PrivateLate : public Component {
  ENG_COMPONENT(PrivateLate)
 private:
  void LateUpdate() override {}
};

TEST(FrameHooksTest, EachClassReportsTheHooksItOverrides) {
  struct Case {
    const char* name;
    uint8_t expected;
    uint8_t got;
  };
  const Case cases[] = {
      {"Quiet", 0, Quiet().FrameHooks()},
      {"OnlyUpdate", kUpdateHook, OnlyUpdate().FrameHooks()},
      {"OnlyLate", kLateUpdateHook, OnlyLate().FrameHooks()},
      {"Everything", kFixedUpdateHook | kUpdateHook | kLateUpdateHook, Everything().FrameHooks()},
      {"StayListener", kTriggerStayHook, StayListener().FrameHooks()},
      {"ExitListener", kTriggerEnterExitHook, ExitListener().FrameHooks()},
      {"UpdateAndFixed", kUpdateHook | kFixedUpdateHook, UpdateAndFixed().FrameHooks()},
      {"NoMacro", kAllFrameHooks, NoMacro().FrameHooks()},
      {"PrivateLate", kLateUpdateHook, PrivateLate().FrameHooks()},
  };
  for (const Case& c : cases) EXPECT_EQ(int(c.got), int(c.expected)) << c.name;
}

class FrameHookOrderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_hooks.clear();
  }
  template <class T>
  T* Add(SceneObject* o, const std::string& tag) {
    auto* c = o->AddComponent<T>();
    c->tag = tag;
    return c;
  }
};

// Every pass still calls in the order the components were added, across objects and classes,
// and skipping the classes with nothing to do changes no call.
TEST_F(FrameHookOrderTest, PassesKeepAddOrderAcrossClasses) {
  SceneObject* a = Make("A");
  SceneObject* b = Make("B");
  Add<OnlyLate>(b, "b1");
  Add<Everything>(a, "a1");
  b->AddComponent<Quiet>();
  Add<OnlyUpdate>(a, "a2");
  Add<NoMacro>(b, "b2");
  Add<UpdateAndFixed>(a, "a3");
  Frames(1);  // Start runs; nothing else recorded before a fixed step is due
  g_hooks.clear();
  Engine::Get().Step(0.02f);                                                        // exactly one fixed step
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"a1.FixedUpdate", "a3.FixedUpdate",  //
                                               "a1.Update", "a2.Update", "b2.Update", "a3.Update",  //
                                               "b1.LateUpdate", "a1.LateUpdate", "b2.LateUpdate"}));
}

// A destroyed component is not called again, and the passes stay in order after the holes close.
TEST_F(FrameHookOrderTest, DestroyedComponentsLeaveThePassesInOrder) {
  SceneObject* o = Make("O");
  Add<OnlyUpdate>(o, "x");
  auto* doomed = Add<Everything>(o, "y");
  Add<OnlyLate>(o, "z");
  Frames(1);
  g_hooks.clear();
  Engine::Get().Destroy(doomed);
  Frames(1);
  std::erase_if(g_hooks, [](const std::string& s) { return s.ends_with("FixedUpdate"); });
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"x.Update", "z.LateUpdate"}));
  Add<Everything>(o, "w");
  Frames(1);  // w starts
  g_hooks.clear();
  Frames(1);
  std::erase_if(g_hooks, [](const std::string& s) { return s.ends_with("FixedUpdate"); });
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"x.Update", "w.Update", "z.LateUpdate", "w.LateUpdate"}));
}

}  // namespace
}  // namespace eng::test
