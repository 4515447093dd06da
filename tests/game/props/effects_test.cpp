// The self-running decorations: party lights change colour every 0.5 to 1 seconds with one cycle
// at a time and stop when disabled; an empty colour list is refused with a line; the blinking star
// is only ever fully off or fully on and stops lit; the card changes its picture exactly edge-on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "game/props/VisualEffects.h"
#include "tests/game/props/PropsFixture.h"

namespace game::test {
namespace {

class EffectsTest : public PropsFixture {
 protected:
  SceneObject* MakeSprite(const std::string& name) {
    SceneObject* o = Make(name, {0, 2, 0});
    AddSprite(o, {1, 1}, 5);
    return o;
  }
  static bool Same(const eng::Color& a, const eng::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
  }
};

const std::vector<eng::Color> kParty{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};

TEST_F(EffectsTest, LightsChangeEveryHalfToOneSecondOneCycleAtATime) {
  SceneObject* o = MakeSprite("Lights");
  o->SetActive(false);
  auto* lights = o->AddComponent<DacingLights>();
  lights->ColorToChange = kParty;
  o->SetActive(true);
  auto* sr = o->GetComponent<eng::SpriteRenderer>();
  // Record the frames at which a new colour is picked (a pick may repeat the colour, so count picks
  // through the frames where the colour differs, over a long run).
  int changes = 0, longestSame = 0, same = 0;
  eng::Color last = sr->color;
  const int frames = 60 * 30;
  for (int i = 0; i < frames; ++i) {
    Frames(1);
    bool listed = false;
    for (const auto& c : kParty) listed |= Same(c, sr->color);
    ASSERT_TRUE(listed) << "always one of the listed colours";
    if (!Same(sr->color, last)) {
      ++changes;
      longestSame = std::max(longestSame, same);
      same = 0;
      last = sr->color;
    } else {
      ++same;
    }
  }
  // One cycle: picks every 0.75 s on average, three in four of them a new colour -> about 30 in
  // 30 s. Two cycles side by side would make about 60.
  EXPECT_GT(changes, 18);
  EXPECT_LT(changes, 42);
  EXPECT_GE(longestSame, 29) << "no change comes sooner than half a second after the last pick";

  lights->SetEnabled(false);
  EXPECT_FALSE(lights->cycling());
  eng::Color frozen = sr->color;
  Seconds(3);
  EXPECT_TRUE(Same(sr->color, frozen)) << "disabled lights keep still";
  lights->SetEnabled(true);
  EXPECT_TRUE(lights->cycling());
}

TEST_F(EffectsTest, ASingleColourStaysAndAnEmptyListIsRefusedWithALine) {
  SceneObject* one = MakeSprite("One");
  one->SetActive(false);
  one->AddComponent<DacingLights>()->ColorToChange = {{0.2f, 0.4f, 0.6f, 1}};
  one->SetActive(true);
  Seconds(3);
  EXPECT_TRUE(Same(one->GetComponent<eng::SpriteRenderer>()->color, {0.2f, 0.4f, 0.6f, 1}));

  eng::Log::Clear();
  SceneObject* none = MakeSprite("None");
  none->SetActive(false);
  auto* empty = none->AddComponent<DacingLights>();
  none->SetActive(true);
  Seconds(2);
  EXPECT_FALSE(empty->cycling());
  EXPECT_TRUE(Same(none->GetComponent<eng::SpriteRenderer>()->color, eng::Color::White()));
  const char* line = "DacingLights on None: ColorToChange is empty; the light keeps its colour";
  EXPECT_EQ(eng::Log::Count(line), 1);
  empty->SetEnabled(false);
  empty->SetEnabled(true);
  EXPECT_EQ(eng::Log::Count(line), 1) << "one line, not one per enabling";
}

TEST_F(EffectsTest, BlinkIsFullyOffOrOnAndStopsLitWhenDisabled) {
  SceneObject* o = MakeSprite("Star");
  auto* blink = o->AddComponent<BlinkEffect>();
  auto* sr = o->GetComponent<eng::SpriteRenderer>();
  int off = 0, on = 0, switches = 0;
  float lastA = sr->color.a;
  for (int i = 0; i < 60 * 20; ++i) {
    Frames(1);
    float a = sr->color.a;
    ASSERT_TRUE(a == 0.0f || a == 1.0f) << a;
    (a == 0 ? off : on)++;
    if (a != lastA) ++switches;
    lastA = a;
    ASSERT_GE(blink->lastWait(), 0.0f);
    ASSERT_LE(blink->lastWait(), 1.0f);
  }
  EXPECT_GT(off, 200);
  EXPECT_GT(on, 200);
  // One cycle: a switch every 0.5 s on average -> about 40 in 20 s (two cycles would double it).
  EXPECT_GT(switches, 25);
  EXPECT_LT(switches, 60);

  blink->SetEnabled(false);
  EXPECT_FALSE(blink->blinking());
  EXPECT_EQ(sr->color.a, 1.0f);
  Seconds(2);
  EXPECT_EQ(sr->color.a, 1.0f) << "a disabled blink no longer runs";
}

TEST_F(EffectsTest, CardChangesItsPictureExactlyEdgeOn) {
  SceneObject* o = MakeSprite("Card");
  auto* flip = o->AddComponent<FlipImage>();
  auto face = TestSprite({1, 1}, {0.5f, 0.5f}, "face");
  auto back = TestSprite({1, 1}, {0.5f, 0.5f}, "back");
  flip->faceSprite = face;
  flip->backSprite = back;
  auto* sr = o->GetComponent<eng::SpriteRenderer>();
  Frames(1);
  EXPECT_EQ(sr->sprite.get(), back.get());
  int flipsSeen = 0;
  bool wasFace = false;
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    // The turn about y, 0 to 180 degrees, from the card's own rotation.
    eng::Quat q = o->localRotation();
    float angle = 2.0f * std::atan2(std::fabs(q.y), std::fabs(q.w)) * eng::kRad2Deg;
    bool isFace = sr->sprite.get() == face.get();
    if (isFace != wasFace) {
      ++flipsSeen;
      EXPECT_NEAR(angle, 90.0f, 0.5f) << "the picture changes edge-on only";
    }
    wasFace = isFace;
  }
  EXPECT_GE(flipsSeen, 4) << "it keeps flipping back and forth";
}

}  // namespace
}  // namespace game::test
