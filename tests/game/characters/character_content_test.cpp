// The family's prefabs and the checker's character rules: every shipped character is clean and
// comes up dressed with its hands, and a broken character is named with what it lacks.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneChecker.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneRules.h"
#include "game/characters/CharacterManager.h"
#include "game/common/Names.h"
#include "game/placement/PlacingObjectData.h"
#include "tests/harness/Harness.h"
#include "tests/scenes/RulesTestSupport.h"

namespace game {
namespace {

using eng::SceneObject;

class CharacterContent : public eng::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EnsureGameLayers();
  }
};

TEST_F(CharacterContent, EveryFamilyPrefabPassesTheCheckerAndComesUpReady) {
  for (const char* who : {"mom", "dad", "girl", "boy"}) {
    std::string path = std::string("prefabs/characters/") + who + ".json";
    eng::SceneProblems problems = eng::CheckScene(path);
    EXPECT_TRUE(problems.empty()) << path << ": " << (problems.empty() ? "" : problems.front().ToString());

    eng::AssetRef<eng::Prefab> prefab;
    ASSERT_TRUE(prefab.Load(path)) << path;
    SceneObject* o = E().Instantiate(*prefab->root);
    Frames(1);
    auto* cm = o->GetComponent<CharacterManager>();
    ASSERT_NE(cm, nullptr) << who;
    EXPECT_EQ(o->tag, names::kCharacterTag);
    EXPECT_EQ(cm->CharacterVoices.size(), 3u);
    EXPECT_EQ(cm->currentDressNumber, 0) << who << " starts in the everyday dress";
    EXPECT_EQ(cm->currentShoesNumber, 0);
    for (size_t i = 0; i < 2; ++i) {
      ASSERT_NE(cm->Hand(i), nullptr) << who;
      EXPECT_NE(cm->Hand(i)->GetComponent<PlacingObjectData>(), nullptr);
      EXPECT_EQ(cm->HeldItem(i), nullptr);
    }
    EXPECT_EQ(cm->Hand(0)->name, CharacterManager::kLeftHandName);

    auto* anim = o->GetComponent<eng::AnimationPlayer>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->DefaultClipName(), "Idle");
    for (const char* clip : {"Sit", "Ideal Position", "PlayGuitar", "PlayBaja"})
      EXPECT_NE(anim->FindClip(clip), nullptr) << who << " lacks " << clip;
    // Playing a clip moves its parts and never throws the character's own pose off.
    eng::Vec3 pos = o->position();
    anim->Play("PlayGuitar");
    Seconds(0.6f);
    EXPECT_EQ(o->position(), pos);
    anim->Play("Idle");
    Seconds(1.2f);
    E().Destroy(o);
    Frames(1);
  }
}

// The art writes every part's offset from the body pivot into one file; the prefabs are made from
// it. A prefab left behind after the drawings changed shows its parts where the art no longer is.
TEST_F(CharacterContent, EveryPartOfAFamilyPrefabSitsWhereTheArtsPartFilePutsIt) {
  std::ifstream in(eng::AssetDatabase::SourcePath("art/character_parts.json"));
  ASSERT_TRUE(in) << "art/character_parts.json";
  const nlohmann::json family = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(family.is_object() && !family.empty())
      << "art/character_parts.json is not a list of characters";
  for (const auto& [who, art] : family.items()) {
    const std::string path = "prefabs/characters/" + who + ".json";
    eng::AssetRef<eng::Prefab> prefab;
    ASSERT_TRUE(prefab.Load(path)) << path;
    // Where each of the character's sprites sits in the prefab, from the root (no part is turned
    // or scaled, so the local positions add up).
    std::map<std::string, eng::Vec3> shown;
    const std::string base = "art/characters/" + who + "/";
    std::function<void(const SceneObject&, eng::Vec3)> walk = [&](const SceneObject& o, eng::Vec3 at) {
      if (const auto* sr = o.GetComponent<eng::SpriteRenderer>();
          sr && sr->sprite && sr->sprite->name.rfind(base, 0) == 0)
        shown[sr->sprite->name.substr(base.size())] = at;
      for (const auto& child : o.children()) walk(*child, at + child->localPosition());
    };
    walk(*prefab->root, {0, 0, 0});
    ASSERT_FALSE(art["parts"].empty()) << who;
    for (const auto& [part, drawn] : art["parts"].items()) {
      ASSERT_TRUE(shown.count(part)) << path << " does not show " << part;
      const eng::Vec3 at = shown[part];
      EXPECT_NEAR(at.x, drawn["offset"][0].get<float>(), 1e-4f) << who << " " << part;
      EXPECT_NEAR(at.y, drawn["offset"][1].get<float>(), 1e-4f) << who << " " << part;
    }
  }
}

TEST_F(CharacterContent, TheRulesNameWhatABrokenCharacterLacks) {
  // Two voices, no dress active, shoes in the wrong order, no hands, no tag, no animation player.
  const char* text = R"({"objects": [{"name": "Kid", "components": [
      {"type": "SpriteRenderer", "sprite": "art/characters/boy/body"},
      {"type": "BoxCollider2D", "size": [1, 2]},
      {"type": "CharacterManager", "CharacterVoices": ["sounds/boy_1.wav", "sounds/boy_2.wav"],
       "arrayOfDress": [{"ref": "./d1"}], "arrayOfShoes": [{"ref": "./s2"}, {"ref": "./s1"}],
       "Smile": {"ref": "./d1"}, "Sad": {"ref": "./d1"}, "Surprize": {"ref": "./d1"}, "Normal": {"ref": "./d1"}}],
    "children": [
      {"name": "d1", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "art/characters/boy/dress_1"}]},
      {"name": "s1", "components": [{"type": "SpriteRenderer", "sprite": "art/characters/boy/shoes_1"}]},
      {"name": "s2", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "art/characters/boy/shoes_2"}]}
    ]}]})";
  eng::SceneProblems out = eng::test::RuleProblems(text, "kid.json");
  std::vector<std::string> expected = {
      "needs at least 3",                              // voices
      "AnimationPlayer",                               // the clip set
      "tag \"Character\"",                             // the tag
      "arrayOfDress has 0 active entries",             // one dress shown
      "arrayOfShoes[0] shows shoes_2",                 // the shared order
      "arrayOfShoes[1] shows shoes_1",                 //
      "the left hand is neither in arrayOfHands[0]",   // hands
      "the right hand is neither in arrayOfHands[1]",  //
  };
  for (const auto& e : expected) {
    bool found = false;
    for (const auto& p : out)
      found = found || (p.message.find(e) != std::string::npos && p.objectPath == "/Kid");
    EXPECT_TRUE(found) << "no problem mentions: " << e;
  }
  for (const auto& p : out)
    EXPECT_EQ(p.message.find("arrayOfShoes has"), std::string::npos) << "one pair is active: " << p.message;
}

}  // namespace
}  // namespace game
