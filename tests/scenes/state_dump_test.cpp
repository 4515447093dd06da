// The state dump: every object's whole state, every component with exactly the fields its field
// list declares, the process-wide sections, valid JSON that is the same text for the same state.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/StateDump.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StateSections.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

using Json = nlohmann::ordered_json;

// The names a component's field list declares, in its order (list elements have no names).
struct FieldNames : FieldVisitor {
  std::vector<std::string> names;
  // Repeats are kept, so a field declared twice makes the list longer than the keys of the JSON
  // object.
  void Add(const char* n) { names.emplace_back(n); }
  void Visit(const char* n, bool&) override { Add(n); }
  void Visit(const char* n, int&) override { Add(n); }
  void Visit(const char* n, float&) override { Add(n); }
  void Visit(const char* n, std::string&) override { Add(n); }
  void Visit(const char* n, Vec2&) override { Add(n); }
  void Visit(const char* n, Vec3&) override { Add(n); }
  void Visit(const char* n, Color&) override { Add(n); }
  void Visit(const char* n, LayerMask&) override { Add(n); }
  void VisitRef(const char* n, RefBase&, const ComponentType*) override { Add(n); }
  void VisitAsset(const char* n, AssetRefBase&) override { Add(n); }
  void VisitEnum(const char* n, int&, std::span<const char* const>) override { Add(n); }
  // Records the list's own name and does not walk its elements, so only top-level fields are
  // compared.
  void VisitList(const char* n, ListAccess&) override { Add(n); }
};

// Sorted like the result of Keys, so the two can be compared as sets of names whatever order the
// dump writes them in. The component is not const because visitors receive its fields by mutable
// reference.
std::vector<std::string> Declared(Component& c) {
  FieldNames v;
  c.Fields(v);
  std::sort(v.names.begin(), v.names.end());
  return v.names;
}

std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : object.items()) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The result points into `dump` and is valid only while that lives unchanged. The first match is
// returned, so objects that share a path cannot be told apart; an unknown path gives null.
const Json* FindObject(const Json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

const Json* FindComponent(const Json& object, const std::string& type) {
  for (const auto& c : object["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

// Read as binary so that comparing two files compares their exact bytes. A file that cannot be
// opened gives an empty string, which is why callers check for emptiness or parse the result.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The shape is asserted before any index is used. A failed ASSERT leaves only this helper, so the
// calling test runs on with its next check.
void ExpectVec(const Json& j, Vec3 v, const std::string& what) {
  ASSERT_TRUE(j.is_array() && j.size() == 3) << what << ": " << j.dump();
  EXPECT_NEAR(j[0].get<double>(), v.x, 1e-4) << what;
  EXPECT_NEAR(j[1].get<double>(), v.y, 1e-4) << what;
  EXPECT_NEAR(j[2].get<double>(), v.z, 1e-4) << what;
}

// A small room: a camera, a lamp with a sprite and a trigger box, a ball with a circle and a
// sound, a rope (line) under an inactive shelf.
class StateDumpTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Layers::Define(9, "Toys");
    // The builder and the build list must both be in place before the load, which finds "Room" by
    // name.
    E().scenes().RegisterBuilder("Room", [this](Engine&) { Build(); });
    E().scenes().SetBuildList({"Room"});
    ASSERT_TRUE(E().scenes().LoadSceneNow("Room"));
    Frames(2);
  }

  // The order of creation is the order the dump is expected to list the objects in, and the poses
  // and sizes are repeated as numbers in the tests. A new object or component here changes those
  // expectations.
  void Build() {
    SceneObject* camera = Make("Main Camera", {0, 0, -10});
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>()->orthographicSize = 5;

    SceneObject* kitchen = Make("Kitchen", {1, 2, 0});
    kitchen->SetLocalScale({2, 2, 1});
    kitchen->SetLocalEulerAngles({0, 0, 90});
    SceneObject* lamp = Make("Lamp", {}, kitchen);
    // Set as a local value, since the kitchen is moved, turned and doubled. The test of the whole
    // pose works out the lamp's world position from it.
    lamp->SetLocalPosition({1, 0, 0});
    lamp->SetLocalScale({0.5f, 1, 1});
    lamp->tag = "Lamp";
    lamp->layer = 9;
    auto* sprite = lamp->AddComponent<SpriteRenderer>();
    sprite->sortingLayerName = "Character_Layer";
    sprite->sortingOrder = 7;
    auto* box = lamp->AddComponent<BoxCollider2D>();
    box->size = Vec2{2, 1};
    box->offset = Vec2{0.5f, -0.25f};
    box->isTrigger = true;
    // Switched off so that a test can tell a written enabled flag from a default; the fields must
    // still be dumped.
    box->SetEnabled(false);

    SceneObject* ball = Make("Ball", {-3, -1, 0});
    auto* circle = ball->AddComponent<CircleCollider2D>();
    circle->radius = 0.75f;
    auto* source = ball->AddComponent<AudioSource>();
    source->loop = true;
    source->volume = 0.5f;

    SceneObject* shelf = Make("Shelf", {0, 3, 0});
    SceneObject* rope = Make("Rope", {}, shelf);
    rope->AddComponent<LineRenderer>()->positions = {{0, 0, 0}, {1, 1, 0}};
    // Only the shelf is switched off. The rope keeps its own flag, which lets a test tell `active`
    // from `activeInHierarchy`.
    shelf->SetActive(false);
  }
};

TEST_F(StateDumpTest, EveryComponentHasExactlyTheFieldsItsListDeclares) {
  const Json dump = StateDump::Build(E());
  int checked = 0;
  for (const auto& root : E().roots()) {
    // A stack of objects still to visit replaces recursion. The order of the visit does not
    // matter, because each entry is looked up by path.
    std::vector<SceneObject*> walk{root.get()};
    while (!walk.empty()) {
      SceneObject* o = walk.back();
      walk.pop_back();
      for (const auto& c : o->children()) walk.push_back(c.get());
      const Json* entry = FindObject(dump, o->Path());
      ASSERT_NE(entry, nullptr) << o->Path();
      ASSERT_EQ((*entry)["components"].size(), o->components().size()) << o->Path();
      for (size_t i = 0; i < o->components().size(); ++i) {
        Component& c = *o->components()[i];
        // Matched by index, not by type, so the dump must also keep the components in the order
        // the object holds them.
        const Json& cj = (*entry)["components"][i];
        SCOPED_TRACE(o->Path() + " " + c.TypeName());
        EXPECT_EQ(cj["type"], c.TypeName());
        EXPECT_EQ(cj["enabled"], c.enabled());
        EXPECT_EQ(Keys(cj["fields"]), Declared(c));
        ++checked;
      }
    }
  }
  EXPECT_GE(checked, 6);  // camera, sprite, box, circle, sound, line
}

TEST_F(StateDumpTest, EveryRegisteredComponentTypeWritesItsWholeFieldList) {
  // Each type on an object outside the scene: no life cycle runs, only the field list is walked.
  int types = 0;
  for (const ComponentType* type : ComponentRegistry::All()) {
    if (!type->create) continue;  // abstract
    SCOPED_TRACE(type->name);
    // The holder must outlive `c`, which is a plain pointer to the component attached to it.
    auto holder = Engine::CreateDetached("Holder");
    Component* c = holder->AddComponent(type->create());
    const Json entry = StateDump::Object(*holder);
    ASSERT_EQ(entry["components"].size(), 1u);
    EXPECT_EQ(entry["components"][0]["type"], type->name);
    EXPECT_EQ(Keys(entry["components"][0]["fields"]), Declared(*c));
    ++types;
  }
  // Guards against a registry that is nearly empty, with which the loop would pass having checked
  // little.
  EXPECT_GT(types, 10);
}

TEST_F(StateDumpTest, CollidersShowTheirShapeTriggerAndEnabledFlag) {
  const Json dump = StateDump::Build(E());
  const Json* lamp = FindObject(dump, "/Kitchen/Lamp");
  ASSERT_NE(lamp, nullptr);
  const Json* box = FindComponent(*lamp, "BoxCollider2D");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ((*box)["enabled"], false);
  // These numbers are exact in binary, as are 0.5, -0.25 and 0.75, so they can be compared without
  // a tolerance.
  EXPECT_EQ((*box)["fields"]["size"], Json::array({2.0, 1.0}));
  EXPECT_EQ((*box)["fields"]["offset"], Json::array({0.5, -0.25}));
  EXPECT_EQ((*box)["fields"]["isTrigger"], true);

  const Json* ball = FindObject(dump, "/Ball");
  ASSERT_NE(ball, nullptr);
  const Json* circle = FindComponent(*ball, "CircleCollider2D");
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ((*circle)["enabled"], true);
  EXPECT_EQ((*circle)["fields"]["radius"], 0.75);
  EXPECT_EQ((*circle)["fields"]["isTrigger"], false);
}

/// Waits a second of game time, then half a second of real time.
class TwoWaits : public Behaviour {
  ENG_COMPONENT(TwoWaits)
 public:
  // Leaves two waits of different kinds pending: the sequence stops at its first co_await, and the
  // call to Later is due after three seconds. The test ends long before either falls due.
  void Start() override {
    StartSequence(Wait());
    Invoke(&TwoWaits::Later, 3.0f);
  }
  Sequence Wait() {
    co_await Seconds(1.0f);
    co_await RealSeconds(0.5f);
  }
  void Later() {}
};

TEST_F(StateDumpTest, LiveStateSaysWhatSoundsStartedWhatPlaysWhatWaitsAndWhereRenderersAre) {
  SceneObject* ball = E().FindByPath("/Ball");
  auto* source = ball->GetComponent<AudioSource>();
  auto clip = std::make_shared<AudioClip>();
  clip->name = "bounce";
  clip->sampleRate = 1000;
  clip->channels = 1;
  // 2000 samples at 1000 a second in one channel last two seconds, so the sound is still playing
  // after the 0.1 s of frames.
  clip->samples.assign(2000, 0.1f);
  source->clip = AssetRef<AudioClip>(clip);
  // Taken before the sounds start and before any frame runs, so it is the frame number the dump
  // must report for them.
  const int64_t frame = Time::frameCount();
  source->Play();
  source->PlayOneShot(source->clip, 0.5f);
  SceneObject* fx = Make("Fx");
  auto* particles = fx->AddComponent<ParticleSystem>();
  particles->Play();
  Make("Waiter")->AddComponent<TwoWaits>();
  Frames(6);  // 0.1 s

  const Json dump = StateDump::Build(E());
  const Json& live = (*FindComponent(*FindObject(dump, "/Ball"), "AudioSource"))["live"];
  EXPECT_EQ(live["isPlaying"], true);
  ASSERT_EQ(live["lastStarted"].size(), 2u);
  EXPECT_EQ(live["lastStarted"][0]["clip"], "bounce");
  EXPECT_EQ(live["lastStarted"][0]["volume"], 0.5);  // the source's volume
  EXPECT_EQ(live["lastStarted"][0]["frame"], frame);
  // The one-shot's scale is multiplied by the source's volume: 0.5 * 0.5 = 0.25.
  EXPECT_EQ(live["lastStarted"][1]["volume"], 0.25);  // a one-shot at half of it
  EXPECT_EQ((*FindComponent(*FindObject(dump, "/Fx"), "ParticleSystem"))["live"]["isPlaying"], true);
  const Json& waits = (*FindComponent(*FindObject(dump, "/Waiter"), "TwoWaits"))["live"]["pendingWaits"];
  // Only waits that have begun are listed. The sequence's RealSeconds comes after its first wait
  // and is not reached yet, so there is one entry for the sequence and one for the Invoke.
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(waits[0]["kind"], "seconds");
  EXPECT_NEAR(waits[0]["remaining"].get<double>(), 0.9, 0.02);  // started in the first of the frames
  EXPECT_EQ(waits[1]["kind"], "invoke");
  // 3.0 less the 0.1 s that passed; the tolerance of 0.02 leaves room for one frame of 1/60 s.
  EXPECT_NEAR(waits[1]["remaining"].get<double>(), 2.9, 0.02);
  const Json& bounds =
      (*FindComponent(*FindObject(dump, "/Kitchen/Lamp"), "SpriteRenderer"))["live"]["worldBounds"];
  ASSERT_EQ(bounds.size(), 4u);
  const Bounds b = E().FindByPath("/Kitchen/Lamp")->GetComponent<SpriteRenderer>()->bounds();
  // The four numbers are flat, with the smallest x first and the largest y last.
  EXPECT_NEAR(bounds[0].get<double>(), b.min.x, 1e-4);
  EXPECT_NEAR(bounds[3].get<double>(), b.max.y, 1e-4);
  EXPECT_FALSE(FindComponent(*FindObject(dump, "/Kitchen/Lamp"), "BoxCollider2D")->contains("live"))
      << "nothing live to say: no key";
}

TEST_F(StateDumpTest, ObjectsCarryTheirWholePoseActivityTagAndLayer) {
  const Json dump = StateDump::Build(E());
  const Json* lamp = FindObject(dump, "/Kitchen/Lamp");
  ASSERT_NE(lamp, nullptr);
  const SceneObject* o = E().FindByPath("/Kitchen/Lamp");
  EXPECT_EQ((*lamp)["name"], "Lamp");
  EXPECT_EQ((*lamp)["parent"], "/Kitchen");
  EXPECT_EQ((*lamp)["siblingIndex"], 0);
  EXPECT_EQ((*lamp)["tag"], "Lamp");
  EXPECT_EQ((*lamp)["layer"], 9);
  EXPECT_EQ((*lamp)["layerName"], "Toys");
  ExpectVec((*lamp)["localPosition"], {1, 0, 0}, "localPosition");
  ExpectVec((*lamp)["localScale"], {0.5f, 1, 1}, "localScale");
  // Zero although the lamp stands turned in the world: the quarter turn belongs to the kitchen and
  // shows only in `rotation` below.
  ExpectVec((*lamp)["localRotation"], {0, 0, 0}, "localRotation");
  // The parent at (1, 2) turned a quarter and doubled: one local unit along x is two up.
  ExpectVec((*lamp)["position"], {1, 4, 0}, "position");
  ExpectVec((*lamp)["position"], o->position(), "position");
  ExpectVec((*lamp)["rotation"], o->eulerAngles(), "rotation");
  EXPECT_NEAR((*lamp)["rotation"][2].get<double>(), 90, 1e-3);
  // The parent's scale times the lamp's own, axis by axis: 2 * 0.5 = 1, 2 * 1 = 2, 1 * 1 = 1.
  ExpectVec((*lamp)["scale"], {1, 2, 1}, "scale");
  EXPECT_EQ((*lamp)["sortingLayer"], "Character_Layer");
  EXPECT_EQ((*lamp)["sortingOrder"], 7);

  const Json* ball = FindObject(dump, "/Ball");
  ASSERT_NE(ball, nullptr);
  // A root has the key with a null value, so readers can count on the key being there.
  EXPECT_EQ((*ball)["parent"], nullptr);
  EXPECT_EQ((*ball)["tag"], "Untagged");
  EXPECT_EQ((*ball)["layerName"], "Default");
  EXPECT_EQ((*ball)["sortingLayer"], nullptr);  // no renderer

  // Inactive objects are there too, with both flags.
  const Json* shelf = FindObject(dump, "/Shelf");
  const Json* rope = FindObject(dump, "/Shelf/Rope");
  ASSERT_NE(shelf, nullptr);
  ASSERT_NE(rope, nullptr);
  EXPECT_EQ((*shelf)["active"], false);
  EXPECT_EQ((*rope)["active"], true);
  EXPECT_EQ((*rope)["activeInHierarchy"], false);
  EXPECT_EQ(FindComponent(*rope, "LineRenderer")->at("fields")["positions"].size(), 2u);

  // Depth first in sibling order: a parent comes right before its children.
  std::vector<std::string> order;
  for (const auto& j : dump["objects"]) order.push_back(j["path"]);
  const std::vector<std::string> expected{"/Main Camera", "/Kitchen", "/Kitchen/Lamp",
                                          "/Ball",        "/Shelf",   "/Shelf/Rope"};
  EXPECT_EQ(order, expected);
}

TEST_F(StateDumpTest, ClocksSceneAndProcessSectionsComeAtTheTop) {
  // At half speed, game time falls behind unscaled time during the next frame, which makes the
  // strict comparison of the two below hold.
  Time::SetTimeScale(0.5f);
  Frames(1);
  StateSections::Add("test.counter", [] { return nlohmann::json{{"count", 3}}; });
  // A section that throws must not stop the dump. Its message is written under "error" in its own
  // place, and the other sections are still there.
  StateSections::Add("test.broken", []() -> nlohmann::json { throw std::runtime_error("no counter"); });
  const Json dump = StateDump::Build(E());
  // The sections are process-wide, so they are removed as soon as the dump is made; the last check
  // needs them gone, and so do later tests.
  StateSections::Remove("test.counter");
  StateSections::Remove("test.broken");

  std::vector<std::string> keys;
  for (const auto& [k, v] : dump.items()) keys.push_back(k);
  const std::vector<std::string> expected{"format", "frame", "time",    "unscaledTime", "timeScale",
                                          "screen", "scene", "process", "objects"};
  // The order of the keys is part of the check: ordered_json keeps them as they were inserted,
  // where plain nlohmann::json would sort them.
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(dump["format"], "playhouse-state 1");
  EXPECT_EQ(dump["frame"], Time::frameCount());
  EXPECT_EQ(dump["timeScale"], 0.5);
  EXPECT_LT(dump["time"].get<double>(), dump["unscaledTime"].get<double>());
  EXPECT_EQ(dump["screen"], Json::array({E().screenWidth(), E().screenHeight()}));
  EXPECT_EQ(dump["scene"]["name"], "Room");
  EXPECT_EQ(dump["scene"]["buildIndex"], 0);
  EXPECT_EQ(dump["process"]["test.counter"]["count"], 3);
  EXPECT_EQ(dump["process"]["test.broken"]["error"], "no counter");
  // A removed section is gone from the next dump.
  EXPECT_FALSE(StateDump::Build(E())["process"].contains("test.counter"));
}

TEST_F(StateDumpTest, TheFileParsesAndTheSameStateGivesTheSameText) {
  std::string error;
  const auto first = dataDir / "first.json", second = dataDir / "second.json";
  ASSERT_TRUE(StateDump::Write(E(), first.string(), error)) << error;
  // No frame runs between the two writes, so the state, including the frame count and the clocks,
  // is the same for both files.
  ASSERT_TRUE(StateDump::Write(E(), second.string(), error)) << error;
  const std::string a = ReadFile(first), b = ReadFile(second);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  // With exceptions turned off, text that does not parse gives a discarded value, which the next
  // line can assert on.
  const nlohmann::json parsed = nlohmann::json::parse(a, nullptr, false);
  ASSERT_FALSE(parsed.is_discarded());
  EXPECT_EQ(parsed["objects"].size(), 6u);

  // A run that moved something is a different text.
  E().FindByPath("/Ball")->SetPosition({2, 2, 0});
  // Writes over the earlier second.json, so the comparison below is between the old state in `a`
  // and the moved ball.
  ASSERT_TRUE(StateDump::Write(E(), second.string(), error)) << error;
  EXPECT_NE(ReadFile(second), a);
}

TEST_F(StateDumpTest, AFileThatCannotBeWrittenIsAnError) {
  std::string error;
  // The folder is never created, so the file cannot be opened. Write has to return false and name
  // the path in its message instead of making the folder.
  const auto path = dataDir / "no-such-folder" / "state.json";
  EXPECT_FALSE(StateDump::Write(E(), path.string(), error));
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
}

TEST_F(StateDumpTest, ANameThatIsNotUtf8StillGivesValidJson) {
  // The byte 0xff never occurs in UTF-8, and nlohmann's dump throws on such a string by default,
  // so the writer has to handle it for the call to succeed. Only the validity of the result is
  // checked, not how the name comes out.
  Make(std::string("Bad\xff") + "Name");
  std::string error;
  const auto path = dataDir / "state.json";
  ASSERT_TRUE(StateDump::Write(E(), path.string(), error)) << error;
  EXPECT_FALSE(nlohmann::json::parse(ReadFile(path), nullptr, false).is_discarded());
}

}  // namespace
}  // namespace eng::test
