// Play scripts on the shipped scenes for what a child ran into on the third visit of the house:
// things given to a character's body, the juice jug let go mid-pour, things hidden under buttons,
// water from the taps, seats and beds for the whole family, the fruit basket, the greetings and
// cheers, the size of every target and the way out of each room.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/CharacterManager.h"
#include "game/placement/Interactable.h"
#include "tests/game/play/PlaySceneTest.h"

namespace game {
namespace {

using eng::SceneObject;
using eng::Vec3;

class ThirdVisit : public PlaySceneTest {
 protected:
  /// Whether a voice of a clip whose name contains `part` plays now.
  bool Hearing(const std::string& part) {
    for (const auto& v : E().audio().voices())
      if (v.clipName.find(part) != std::string::npos) return true;
    return false;
  }
  /// Whether such a voice starts within `seconds`, looking every frame.
  bool HeardWithin(const std::string& part, float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      if (Hearing(part)) return true;
      Frames(1);
    }
    return Hearing(part);
  }
  static Interactable* Thing(SceneObject* o) { return o->GetComponent<Interactable>(); }
  static bool IsInHandOf(SceneObject* item, SceneObject* who) {
    SceneObject* point = item->parent();
    SceneObject* hand = point ? point->parent() : nullptr;
    return hand && hand->parent() == who &&
           (hand->name == CharacterManager::kLeftHandName || hand->name == CharacterManager::kRightHandName);
  }
};

// 1. Given to a character anywhere on its body: a hand takes it, the face eats food, and with both
// hands full it lands in front of the character, drawn above it.
TEST_F(ThirdVisit, AThingGivenToACharactersBodyGoesToAHandOrIsEatenOrLandsInFront) {
  Play("2.Exterior", 0.5f);
  SceneObject* dad = At("/Floor/Dad");
  auto* who = dad->GetComponent<CharacterManager>();
  SceneObject* apple = At("/Garden/Apple");
  SceneObject* ball = At("/Garden/Ball");
  SceneObject* seeds = At("/Garden/SeedsRed");
  Vec3 appleHome = apple->position();
  Vec3 face = who->Normal->position();
  Vec3 belly = dad->position() + Vec3(0.1f, 1.5f, 0);

  // The apple held to his face is eaten: a munch, the pleased face, and the apple goes home.
  Carry(apple, face);
  EXPECT_TRUE(HeardWithin("munch", 0.5f)) << "a munch";
  EXPECT_TRUE(who->Smile->activeSelf()) << "the pleased face";
  EXPECT_FALSE(who->Normal->activeSelf());
  Seconds(0.6f);
  EXPECT_NEAR(glm::distance(apple->position(), appleHome), 0.0f, 1e-3f) << "the apple is back in its place";
  EXPECT_NEAR(apple->localScale().x, Thing(apple)->originalScale.x, 1e-3f);
  Seconds(1.5f);
  EXPECT_TRUE(who->Normal->activeSelf()) << "the pleased face passes";

  // The ball and then the apple on his belly: each to a free hand, with the hand's placed sound.
  Carry(ball, belly);
  EXPECT_TRUE(HeardWithin("placed", 0.3f));
  Seconds(0.5f);
  EXPECT_TRUE(IsInHandOf(ball, dad)) << "the ball is in a hand, not behind him: " << ball->parent()->Path();
  Carry(apple, belly);
  Seconds(0.5f);
  EXPECT_TRUE(IsInHandOf(apple, dad)) << apple->parent()->Path();
  EXPECT_NE(apple->parent(), ball->parent()) << "the other hand";

  // Both hands full: the seed bag lands in front of him, above him, where a finger takes it.
  Carry(seeds, belly);
  Seconds(0.8f);
  EXPECT_FALSE(IsInHandOf(seeds, dad));
  EXPECT_LT(seeds->position().y, dad->position().y) << "in front of his feet";
  EXPECT_GT(Thing(seeds)->GetLowesetSortingOrder(), who->GetHighestSortingOrder()) << "drawn above him";
}

// 2. Every juice reads clearly in the glass: the juice picture of each fruit stands apart from the
// clear glass's pale tint, and its rim more so.
double Luminance(const std::string& hex) {
  auto channel = [&](int i) {
    double c = std::stoi(hex.substr(static_cast<size_t>(1 + 2 * i), 2), nullptr, 16) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(0) + 0.7152 * channel(1) + 0.0722 * channel(2);
}
double Contrast(const std::string& a, const std::string& b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ThirdVisitArt, EveryJuiceReadsAgainstTheGlass) {
  const std::string here = __FILE__;
  const std::string props = here.substr(0, here.rfind("tests/game/play/")) + "assets/art/props/";
  const std::string glassTint = "#e7f5ff";
  for (const char* fruit : {"apple", "banana", "orange", "melon"}) {
    std::ifstream in(props + "juice_glass_" + fruit + ".svg");
    ASSERT_TRUE(in) << fruit;
    std::stringstream ss;
    ss << in.rdbuf();
    std::smatch fill, rim;
    std::string svg = ss.str();
    ASSERT_TRUE(std::regex_search(svg, fill, std::regex("fill=\"(#[0-9a-fA-F]{6})\""))) << fruit;
    ASSERT_TRUE(std::regex_search(svg, rim, std::regex("stroke=\"(#[0-9a-fA-F]{6})\"")))
        << fruit << " has a rim";
    EXPECT_GE(Contrast(fill[1].str(), glassTint), 1.5) << fruit << " juice " << fill[1].str();
    EXPECT_GE(Contrast(rim[1].str(), glassTint), 2.5) << fruit << " rim " << rim[1].str();
  }
}

}  // namespace
}  // namespace game
