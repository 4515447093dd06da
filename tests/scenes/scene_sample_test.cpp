// The sample scene end to end: loaded through the build list, every kind of value arrives, the
// prefab instance carries its overrides and its wiring, and the clip's event plays the sound.
#include <gtest/gtest.h>

#include "engine/anim/AnimationPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/JsonFieldWriter.h"
#include "engine/scene/PlaySoundOnEvent.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneWriter.h"
#include "tests/scenes/SceneTestSupport.h"

namespace eng::test {
namespace {

// Same documents, numbers within float round-off (Euler angles go through a quaternion).
void ExpectNear(const nlohmann::json& a, const nlohmann::json& b, const std::string& at) {
  // Numbers are handled before the type check because the JSON library gives 1 and 1.0 different
  // types, though they are equal here.
  if (a.is_number() && b.is_number()) {
    EXPECT_NEAR(a.get<double>(), b.get<double>(), 1e-4) << at;
    return;
  }
  ASSERT_EQ(a.type(), b.type()) << at;
  if (a.is_object()) {
    // Equal sizes together with every key of a being found in b prove that both have the same
    // keys.
    ASSERT_EQ(a.size(), b.size()) << at;
    for (const auto& [k, v] : a.items()) {
      // A failed ASSERT leaves only this call, so the comparison goes on with the siblings one
      // level up.
      ASSERT_TRUE(b.contains(k)) << at << "/" << k;
      // The path grows with each level, so a failure names its place, for example
      // /objects/0/position/1.
      ExpectNear(v, b[k], at + "/" + k);
    }
  } else if (a.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << at;
    for (size_t i = 0; i < a.size(); ++i) ExpectNear(a[i], b[i], at + "/" + std::to_string(i));
  } else {
    EXPECT_EQ(a, b) << at;
  }
}

class SampleScene : public SceneTest {
 protected:
  // An ASSERT needs a function that returns void, and on failure it leaves Load only; the calling
  // test carries on.
  void Load() {
    // Sample is put second so that its build index is 1 and cannot be mistaken for a default of 0.
    E().scenes().SetBuildList({"scenes/Missing.json", "scenes/Sample.json"});
    ASSERT_TRUE(E().scenes().LoadSceneNow("Sample"))
        << (E().scenes().lastProblems().empty() ? std::string("no problem recorded")
                                                : E().scenes().lastProblems().front().ToString());
  }
};

TEST_F(SampleScene, LoadsFromTheBuildListWithEveryValue) {
  Load();
  EXPECT_EQ(E().scenes().GetActiveScene().name, "Sample");
  EXPECT_EQ(E().scenes().GetActiveScene().buildIndex, 1);
  EXPECT_EQ(Log::ProblemCount(), 0);

  SceneObject* camera = E().FindByPath("/Main Camera");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->tag, "MainCamera");
  ASSERT_NE(camera->GetComponent<Camera>(), nullptr);
  EXPECT_FLOAT_EQ(camera->GetComponent<Camera>()->orthographicSize, 5);
  // The blue byte 0xd6 is 214, and 214 / 255 is about 0.839.
  EXPECT_NEAR(camera->GetComponent<Camera>()->backgroundColor.b, 0xd6 / 255.0f, 1e-3f);

  SceneObject* lamp = E().FindByPath("/Kitchen/Lamp");
  ASSERT_NE(lamp, nullptr);
  // The angle passes through a quaternion and back, so it is compared with a tolerance.
  EXPECT_NEAR(lamp->localEulerAngles().z, 5, 1e-3f);
  EXPECT_FLOAT_EQ(lamp->localScale().x, 1.2f);
  EXPECT_FLOAT_EQ(lamp->localScale().z, 1);  // [x, y] leaves z alone
  auto* lampSprite = lamp->GetComponent<SpriteRenderer>();
  ASSERT_NE(lampSprite, nullptr);
  ASSERT_TRUE(lampSprite->sprite);
  EXPECT_GT(lampSprite->sprite->size.y, 0);  // from the generated manifest
  EXPECT_EQ(lampSprite->drawMode, SpriteDrawMode::simple);

  auto* area = E().FindByPath("/Kitchen/Table/Area");
  ASSERT_NE(area, nullptr);
  ASSERT_NE(area->GetComponent<BoxCollider2D>(), nullptr);
  EXPECT_TRUE(area->GetComponent<BoxCollider2D>()->isTrigger);
  EXPECT_FLOAT_EQ(area->position().y, -0.3f);  // world pose from the parent's
}

// Values from three sources meet in one object: the prefab's defaults, the overrides of the
// instance, and a reference that only the scene can supply.
TEST_F(SampleScene, PrefabInstanceKeepsOverridesAndCrossReferences) {
  Load();
  SceneObject* cup = E().FindByPath("/Kitchen/BlueCup");
  ASSERT_NE(cup, nullptr);
  EXPECT_FLOAT_EQ(cup->localPosition().x, 0.5f);
  ASSERT_NE(cup->GetComponent<SpriteRenderer>(), nullptr);
  EXPECT_EQ(cup->GetComponent<SpriteRenderer>()->sortingOrder, 2);  // from the prefab
  ASSERT_NE(cup->GetComponent<BoxCollider2D>(), nullptr);
  EXPECT_EQ(cup->components().size(), 4u);  // the instance patched its PlaySoundOnEvent, added none

  SceneObject* steam = E().FindByPath("/Kitchen/BlueCup/Steam");
  // The lookup by path has to find Steam even though it is inactive, as the next check shows.
  ASSERT_NE(steam, nullptr);
  EXPECT_FALSE(steam->activeSelf());
  EXPECT_FLOAT_EQ(steam->localScale().y, 0.8f);

  auto* wiring = cup->GetComponent<PlaySoundOnEvent>();
  ASSERT_NE(wiring, nullptr);
  EXPECT_EQ(wiring->operation, "OnWiggled");  // from the prefab
  auto* speaker = E().FindByPath("/Kitchen/Speaker");
  ASSERT_NE(speaker, nullptr);
  EXPECT_EQ(wiring->source.get(), speaker->GetComponent<AudioSource>());  // from the instance
}

TEST_F(SampleScene, ClipEventPlaysTheReferencedSound) {
  Load();
  SceneObject* cup = E().FindByPath("/Kitchen/BlueCup");
  auto* speaker = E().FindByPath("/Kitchen/Speaker")->GetComponent<AudioSource>();
  ASSERT_TRUE(speaker->clip);
  // These frames give the source the chance to start by itself, so the silence checked next means
  // something.
  Frames(2);
  EXPECT_FALSE(speaker->isPlaying());  // playOnAwake is off in the file
  auto* player = cup->GetComponent<AnimationPlayer>();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(player->Play("wiggle"));
  Seconds(0.125f);
  EXPECT_GT(cup->localEulerAngles().z, 8.0f);  // the track tilts the cup towards 12 degrees
  EXPECT_EQ(cup->GetComponent<PlaySoundOnEvent>()->fired, 0);
  Seconds(0.4f);
  EXPECT_EQ(cup->GetComponent<PlaySoundOnEvent>()->fired, 1);
  EXPECT_TRUE(speaker->isPlaying());
}

// Builds the scene, dumps it, builds again from the dump and compares the two dumps. Only what the
// writer puts out is covered.
TEST_F(SampleScene, DumpReadsBackToTheSameFields) {
  SceneBuild first = SceneLoader::BuildAsset("scenes/Sample.json");
  ASSERT_TRUE(first.ok()) << first.problems.front().ToString();
  std::vector<const SceneObject*> roots;
  // The plain pointers are borrowed from first.roots, so the build has to outlive the dump.
  for (const auto& r : first.roots) roots.push_back(r.get());
  nlohmann::json dump = SceneWriter::DumpScene(roots);
  SceneBuild second = SceneLoader::BuildJson(dump, "dump");
  ASSERT_TRUE(second.ok()) << second.problems.front().ToString();
  std::vector<const SceneObject*> again;
  for (const auto& r : second.roots) again.push_back(r.get());
  // An exact comparison would fail on rounding, as the rotations have gone through the conversion
  // once more.
  ExpectNear(SceneWriter::DumpScene(again), dump, "");
  // References come back as absolute paths to the same place.
  EXPECT_NE(dump.dump().find("/Kitchen/Speaker"), std::string::npos);
}

}  // namespace
}  // namespace eng::test
