// The drawing desk: the pencil draws the picture in over four seconds of contact, the eraser rubs
// it out in two and a blank paper takes a new picture; tools lying on the paper do nothing. The
// lamp's arm follows its target within its limits.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/props/ForPaperCollision.h"
#include "game/props/JointedArm.h"
#include "tests/game/props/PropsFixture.h"

namespace game::test {
namespace {

class PaperTest : public PropsFixture {
 protected:
  void SetUp() override {
    PropsFixture::SetUp();
    SceneObject* p = Make("Paper", {0, 1, 0});
    renderer = AddSprite(p, {1.6f, 1.2f}, 4);
    renderer->color = eng::Color{1, 1, 1, 0};
    AddBox(p, {1.6f, 1.2f}, true);
    paper = p->AddComponent<ForPaperCollision>();
    for (int i = 0; i < 4; ++i)
      paper->myChangingImages.push_back(TestSprite({1.6f, 1.2f}, {0.5f, 0.5f}, "pic" + std::to_string(i)));
    pencil = MakeItem("Pencil", {-3, 1, 0});
    pencil->gameObject()->tag = "Pencile";
    eraser = MakeItem("Eraser", {3, 1, 0});
    eraser->gameObject()->tag = "Eraser";
    Frames(1);
  }

  /// Takes `tool` in the finger, holds it on the paper for `seconds`, carries it back off and lets go.
  void Use(Interactable* tool, float seconds) {
    Vec3 home = tool->gameObject()->position();
    eng::test::TouchDownWorld(home);
    Frames(1);
    eng::test::TouchMoveWorld({0, 1, 0});
    Frames(1);
    Seconds(seconds);
    eng::test::TouchMoveWorld(home);
    Frames(2);
    eng::test::TouchUpWorld(home);
    Seconds(0.6f);
  }

  eng::SpriteRenderer* renderer = nullptr;
  ForPaperCollision* paper = nullptr;
  Interactable* pencil = nullptr;
  Interactable* eraser = nullptr;
};

struct PaperCase {
  const char* name;
  float startAlpha;
  bool pencilFirst;
  float seconds;
  float alphaLow, alphaHigh;
};

class PaperCases : public PaperTest, public ::testing::WithParamInterface<PaperCase> {};

TEST_P(PaperCases, ContactTimeSetsTheDrawing) {
  const PaperCase& c = GetParam();
  renderer->color.a = c.startAlpha;
  Use(c.pencilFirst ? pencil : eraser, c.seconds);
  EXPECT_GE(paper->alpha(), c.alphaLow);
  EXPECT_LE(paper->alpha(), c.alphaHigh);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaperCases,
                         ::testing::Values(PaperCase{"PencilOneSecondIsAQuarter", 0, true, 1.0f, 0.2f, 0.33f},
                                           PaperCase{"PencilTwoSecondsIsHalf", 0, true, 2.0f, 0.45f, 0.58f},
                                           PaperCase{"PencilStopsAtOne", 0, true, 6.0f, 1.0f, 1.0f},
                                           PaperCase{"EraserOneSecondIsHalf", 1, false, 1.0f, 0.42f, 0.55f},
                                           PaperCase{"EraserStopsAtZero", 1, false, 3.0f, 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaperTest, ABlankPaperRubbedOnTakesNewPictures) {
  renderer->color.a = 0;
  std::set<std::string> seen;
  eng::test::TouchDownWorld(eraser->gameObject()->position());
  Frames(1);
  eng::test::TouchMoveWorld({0, 1, 0});
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    if (renderer->sprite) seen.insert(renderer->sprite.get()->name);
  }
  EXPECT_GE(seen.size(), 2u) << "each rub on a blank paper picks a picture again";
  EXPECT_FLOAT_EQ(paper->alpha(), 0);
  eng::test::TouchUpWorld({0, 1, 0});
  Seconds(0.6f);
}

TEST_F(PaperTest, AToolLyingOnThePaperDoesNothing) {
  renderer->color.a = 0.5f;
  pencil->gameObject()->SetPosition({0, 1, 0});
  Seconds(2);
  EXPECT_FLOAT_EQ(paper->alpha(), 0.5f);
}

TEST_F(PaperTest, AnotherTagChangesNothing) {
  renderer->color.a = 0.5f;
  pencil->gameObject()->tag = "Untagged";
  Use(pencil, 1.0f);
  EXPECT_FLOAT_EQ(paper->alpha(), 0.5f);
}

class ArmTest : public PropsFixture {
 protected:
  void SetUp() override {
    PropsFixture::SetUp();
    base = Make("Base", {0, 0, 0});
    upper = Make("Upper", {}, base);
    fore = Make("Fore", {}, upper);
    hand = Make("Hand", {}, fore);
    hand->SetLocalPosition({1.5f, 0, 0});
    target = Make("Target", {1.5f, 2.0f, 0});
    arm = base->AddComponent<JointedArm>();
    arm->target = target;
    arm->upperArm = upper;
    arm->foreArm = fore;
    arm->upperLength = 2;
    arm->lowerLength = 1.5f;
    arm->shoulderMin = 10;
    arm->shoulderMax = 170;
    arm->elbowMin = -150;
    arm->elbowMax = -5;
    Frames(1);
  }
  SceneObject *base = nullptr, *upper = nullptr, *fore = nullptr, *hand = nullptr, *target = nullptr;
  JointedArm* arm = nullptr;
};

struct ArmCase {
  const char* name;
  Vec3 target;
  bool reached;
};

class ArmCases : public ArmTest, public ::testing::WithParamInterface<ArmCase> {};

TEST_P(ArmCases, TheHandFollowsWithinReachAndLimits) {
  const ArmCase& c = GetParam();
  target->SetPosition(c.target);
  Frames(1);
  Vec3 h = hand->position();
  if (c.reached) {
    EXPECT_NEAR(h.x, c.target.x, 2e-3f);
    EXPECT_NEAR(h.y, c.target.y, 2e-3f);
  } else {
    EXPECT_GT(std::hypot(h.x - c.target.x, h.y - c.target.y), 0.01f);
    EXPECT_NEAR(target->position().x, h.x, 2e-3f) << "a target out of reach comes back to the hand";
    EXPECT_NEAR(target->position().y, h.y, 2e-3f);
  }
  float s = arm->pose().shoulder, e = arm->pose().elbow;
  EXPECT_GE(s, 10 - 1e-3f);
  EXPECT_LE(s, 170 + 1e-3f);
  EXPECT_GE(e, -150 - 1e-3f);
  EXPECT_LE(e, -5 + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArmCases,
                         ::testing::Values(ArmCase{"Reach", {1.5f, 2.0f, 0}, true},
                                           ArmCase{"ReachLow", {2.5f, 0.5f, 0}, true},
                                           ArmCase{"TooFar", {6, 6, 0}, false},
                                           // under the base: the shoulder stops at its limit
                                           ArmCase{"UnderTheBase", {0.5f, -3, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
