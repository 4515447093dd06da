/*
 * Drives a real engine frame by frame and checks which life-cycle calls it makes, in which order,
 * and what state is left behind. Recorder appends the hooks it receives to the shared g_calls
 * list, which the fixture clears before each test, so a test sets up objects, steps frames and
 * compares the list with an exact sequence. Setup makes calls of its own, so tests that care only
 * about later ones clear the list again. The tests on lookup, reparenting, scene clearing, resets
 * and Euler angles check results instead of recorded calls.
 */
#include <string>
#include <vector>

#include "engine/core/Reset.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

std::vector<std::string> g_calls;

// Records every life-cycle call as "<tag>.<hook>".
class Recorder : public Component {
  ENG_COMPONENT(Recorder)
 public:
  std::string tag = "r";
  Ref<SceneObject> other;
  void Awake() override { g_calls.push_back(tag + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
  void Start() override { g_calls.push_back(tag + ".Start"); }
  void Update() override { g_calls.push_back(tag + ".Update"); }
  void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
  // The clone test needs both fields to reach the copy: it expects the copied tag to be in place
  // by Awake and the copied reference to be remapped.
  void Fields(FieldVisitor& v) override {
    v.Field("tag", tag);
    v.Field("other", other);
  }
};

// Destroys its children and makes a new one, every frame.
class Killer : public Component {
  ENG_COMPONENT(Killer)
 public:
  void Update() override {
    // Looping over the live child list works because Destroy is deferred: the children stay in the
    // list until the frame ends.
    for (auto& c : gameObject()->children()) Engine::Get().Destroy(c.get());
    // Created after the loop, so the new child outlives this frame and is destroyed in the next
    // one.
    Engine::Get().CreateObject("Spawned", gameObject());
  }
};

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
  }
  // Clears the whole list, including calls of components added earlier, so finish all Rec calls
  // before recording anything that matters.
  Recorder* Rec(SceneObject* o, const std::string& tag) {
    auto* r = o->AddComponent<Recorder>();
    // Awake and OnEnable ran inside AddComponent, before the tag was set.
    g_calls.clear();
    r->tag = tag;
    return r;
  }
};

TEST_F(LifecycleTest, FrameOrderOfOneBehaviour) {
  SceneObject* o = Make("A");
  // Built by hand, not through Rec, so that the tag is already set when Awake and OnEnable run
  // inside AddComponent.
  auto r = std::make_unique<Recorder>();
  r->tag = "a";
  o->AddComponent(std::move(r));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  g_calls.clear();
  Frames(2);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
  SceneObject* parent = Make("P");
  // The parent must be inactive before the component is added, or Awake would run at once.
  parent->SetActive(false);
  SceneObject* child = Make("C", {}, parent);
  auto r = std::make_unique<Recorder>();
  r->tag = "c";
  child->AddComponent(std::move(r));
  Frames(1);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  // Waking happens inside SetActive, so the calls are there without stepping a frame.
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(g_calls.back(), "c.OnDisable");
}

TEST_F(LifecycleTest, DisabledComponentIsAwakeButNotEnabled) {
  SceneObject* o = Make("A");
  auto r = std::make_unique<Recorder>();
  r->tag = "a";
  r->SetEnabled(false);
  Recorder* raw = r.get();
  o->AddComponent(std::move(r));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake"}));
  Frames(1);
  EXPECT_EQ(g_calls.size(), 1u);  // no Start, no Update while disabled
  // Awake is not repeated. Enabling adds the OnEnable and Start that were held back, then the
  // usual updates.
  raw->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesGoEmpty) {
  SceneObject* o = Make("A");
  Recorder* r = Rec(o, "a");
  Ref<SceneObject> ref(o);
  Ref<Recorder> rref(r);
  Frames(1);
  g_calls.clear();
  E().Destroy(o);
  EXPECT_FALSE(o->activeInHierarchy());  // inactive at once
  EXPECT_TRUE(ref);                      // still there until the frame ends
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable"}));
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(rref);
  // Destroying an active object splits its calls: OnDisable comes inside Destroy, OnDestroy when
  // the frame ends.
  EXPECT_EQ(g_calls.back(), "a.OnDestroy");
  EXPECT_TRUE(E().roots().empty());
}

TEST_F(LifecycleTest, DestroyingAChildDuringUpdateIsSafe) {
  SceneObject* p = Make("P");
  for (int i = 0; i < 3; ++i) Rec(Make("C" + std::to_string(i), {}, p), "c" + std::to_string(i));
  p->AddComponent<Killer>();
  Frames(3);
  // Frame 1 destroys C0 to C2 and spawns one child; frames 2 and 3 each destroy the previous spawn
  // and add another. One child is left, not three.
  ASSERT_EQ(p->childCount(), 1u);
  EXPECT_EQ(p->GetChild(0)->name, "Spawned");
}

TEST_F(LifecycleTest, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
  SceneObject* tmpl = Make("Cup", {1, 0, 0});
  SceneObject* handle = Make("Handle", {}, tmpl);
  handle->SetLocalPosition({0.5f, 0, 0});
  SceneObject* outside = Make("Outside");
  Recorder* r = Rec(tmpl, "t");
  r->other = handle;
  Recorder* r2 = Rec(handle, "h");
  r2->other = outside;
  g_calls.clear();

  SceneObject* copy = E().Instantiate(*tmpl);
  EXPECT_EQ(copy->name, "Cup(Clone)");
  ASSERT_EQ(copy->childCount(), 1u);
  auto* cr = copy->GetComponent<Recorder>();
  auto* cr2 = copy->GetChild(0)->GetComponent<Recorder>();
  EXPECT_EQ(cr->other.get(), copy->GetChild(0));  // inside: points at the copy
  EXPECT_EQ(cr2->other.get(), outside);           // outside: unchanged
  // The copy keeps the template's place: parent at x = 1 plus the handle's local 0.5 gives 1.5.
  EXPECT_EQ(copy->GetChild(0)->position(), Vec3(1.5f, 0, 0));
  // The parent wakes completely before its child does.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"t.Awake", "t.OnEnable", "h.Awake", "h.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentLookupOnDescendantsAndAncestors) {
  SceneObject* a = Make("A");
  SceneObject* b = Make("B", {}, a);
  SceneObject* c = Make("C", {}, b);
  Recorder* rc = Rec(c, "c");
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(), rc);
  // The upward search starts at the object itself, so c finds its own component.
  EXPECT_EQ(c->GetComponentInParent<Recorder>(), rc);
  Recorder* ra = Rec(a, "a");
  // The nearest match wins, even though the root now has a Recorder too.
  EXPECT_EQ(c->GetComponentInParent<Recorder>(), rc);
  EXPECT_EQ(b->GetComponentInParent<Recorder>(), ra);
  b->SetActive(false);
  // Switching b off also makes c inactive in the hierarchy, which leaves only the Recorder on a
  // unless inactive ones are asked for.
  EXPECT_EQ(a->GetComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(a->GetComponentsInChildren<Recorder>(true).size(), 2u);
  EXPECT_EQ(a->Find("B/C"), c);
  EXPECT_EQ(E().FindByPath("/A/B/C"), c);
  EXPECT_EQ(c->Path(), "/A/B/C");
}

TEST_F(LifecycleTest, ReparentKeepsWorldPoseAndRefusesCycles) {
  SceneObject* a = Make("A", {2, 0, 0});
  a->SetLocalScale({2, 2, 1});
  a->SetLocalEulerAngles({0, 0, 90});
  SceneObject* b = Make("B", {3, 1, 0});
  // The parent is moved, turned by 90 degrees and scaled by 2, so b's local values must change to
  // hold its world pose. The offset (1, 1) becomes local (0.5, -0.5) and the scale becomes 0.5.
  b->SetParent(a);
  EXPECT_NEAR(b->position().x, 3, 1e-5);
  EXPECT_NEAR(b->position().y, 1, 1e-5);
  EXPECT_NEAR(b->lossyScale().x, 1, 1e-5);
  EXPECT_NEAR(b->eulerAngles().z, 0, 1e-3);
  // The call is refused: a stays a root and the attempt is logged as a problem.
  a->SetParent(b);  // would make a cycle
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_GT(Log::ProblemCount(), 0);
  b->SetParent(nullptr);
  EXPECT_EQ(E().roots().size(), 2u);
}

TEST_F(LifecycleTest, KeptObjectsSurviveClearScene) {
  SceneObject* keep = Make("Keep");
  SceneObject* child = Make("Child", {}, keep);
  Make("Drop");
  Rec(child, "k");
  E().DontDestroyOnLoad(child);  // keeps its root
  E().ClearScene();
  ASSERT_EQ(E().roots().size(), 1u);
  EXPECT_EQ(E().roots()[0]->name, "Keep");
}

int g_resetValue = 0;
// Registered once, while the program's globals are constructed, so it is in place before any test
// runs.
OnReset g_reset([] { g_resetValue = 0; });

TEST_F(LifecycleTest, NewEngineRunsRegisteredResets) {
  g_resetValue = 7;
  // The old engine must go first. Assigning directly would construct the new engine while the old
  // one still exists.
  engine.reset();
  engine = std::make_unique<Engine>(config);
  EXPECT_EQ(g_resetValue, 0);
}

TEST(EulerTest, RoundTripsCommonAngles) {
  const Vec3 cases[] = {{0, 0, 0},  {0, 0, 90},   {0, 0, 270}, {0, 45, 0},
                        {30, 0, 0}, {10, 20, 30}, {0, 180, 15}};
  // Compares rotations rather than angles, because different Euler triples can describe the same
  // rotation. The dot product is taken as absolute since q and -q are the same rotation too.
  for (Vec3 c : cases) {
    Vec3 back = QuatToEuler(EulerToQuat(c));
    Quat a = EulerToQuat(c), b = EulerToQuat(back);
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4) << c.x << "," << c.y << "," << c.z;
  }
  // A negative angle comes back as its positive equivalent: -30 + 360 = 330.
  EXPECT_NEAR(QuatToEuler(EulerToQuat({0, 0, -30})).z, 330, 1e-3);
}

}  // namespace
}  // namespace eng::test
