// The shipped scene curtain on screens of every shape: closed it covers the whole screen, its
// drapes slide apart at their full width and wait wholly beside the screen (not a pixel showing),
// and closing brings them back to meet in the middle.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneLoader.h"
#include "engine/ui/UIRect.h"
#include "game/shell/SplashController.h"
#include "tests/harness/Harness.h"

namespace game::test {
namespace {

// The curtain starts to open by itself, so no test step asks for it; only the closing is called
// for by hand.
class CurtainTest : public eng::test::EngineTest {};

TEST_F(CurtainTest, TheDrapesSlideApartAndBackAndWaitWhollyOffEveryScreen) {
  struct Size {
    int w, h;
  };
  // The shapes run from 4:3 (1024 x 768) to 21:9 (2520 x 1080), so a drape width that suits only
  // one ratio would leave a gap or an edge showing on another.
  for (const Size s : {Size{1024, 768}, Size{1920, 1080}, Size{2520, 1080}, Size{1366, 768}}) {
    const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
    E().SetScreenSize(s.w, s.h);
    eng::SceneBuild build = eng::SceneLoader::BuildAsset("prefabs/ui/curtain.json");
    ASSERT_TRUE(build.ok()) << build.problems.front().ToString();
    eng::SceneObject* curtain = E().Adopt(std::move(build.roots.front()));
    ASSERT_NE(curtain, nullptr);
    eng::SceneObject* left = curtain->Find("Left");
    eng::SceneObject* right = curtain->Find("Right");
    ASSERT_TRUE(left && right);
    const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
    // Measured anew on each call, since the drapes move between the checks and a kept pair would
    // be out of date.
    auto rects = [&] { return std::pair{eng::UIRect::ScreenRectOf(left), eng::UIRect::ScreenRectOf(right)}; };
    // The outer edges may reach past the screen, but in the middle a strict overlap is asked for:
    // edges that merely touch would fail.
    auto expectClosed = [&](const char* when) {
      auto [l, r] = rects();
      EXPECT_LE(l.min.x, 0.0f) << at << " " << when;
      EXPECT_GE(r.max.x, w) << at << " " << when;
      EXPECT_GT(l.max.x, r.min.x) << at << " " << when << ": the drapes overlap in the middle";
      EXPECT_TRUE(l.min.y <= 0 && l.max.y >= h && r.min.y <= 0 && r.max.y >= h) << at << " " << when;
      EXPECT_TRUE(left->activeInHierarchy() && right->activeInHierarchy()) << at << " " << when;
    };
    Frames(1);
    expectClosed("at the start");
    // Taken while closed, as the measure for the later checks that the drapes slide and are not
    // squeezed.
    const float width = rects().first.size().x;

    auto* splash = curtain->GetComponent<SplashController>();
    ASSERT_NE(splash, nullptr);
    Seconds(0.4f);  // halfway through the opening
    {
      auto [l, r] = rects();
      EXPECT_GT(l.max.x, 0.0f) << at;
      EXPECT_LT(l.max.x, w * 0.5f) << at << ": the left drape has moved";
      // The left drape's inner edge is as far from the left side as the right one's is from the
      // right side. On a 1024 wide screen, 200 on the left needs about 824 on the right, to within
      // a pixel.
      EXPECT_NEAR(l.max.x, w - r.min.x, 1.0f) << at << ": both drapes the same way out";
      EXPECT_NEAR(l.size().x, width, 0.01f) << at << ": slid at its full width, not squeezed";
      EXPECT_NEAR(r.size().x, width, 0.01f) << at;
    }
    // With the 0.4 before it this makes 0.9 seconds, by which time the opening must have ended.
    Seconds(0.5f);
    ASSERT_TRUE(splash->isOpen()) << at;
    {
      auto [l, r] = rects();
      EXPECT_LE(l.max.x, 0.0f) << at << ": the left drape shows at the edge";
      EXPECT_GE(r.min.x, w) << at << ": the right drape shows at the edge";
      EXPECT_TRUE(left->activeInHierarchy() && right->activeInHierarchy())
          << at << ": the drapes wait beside the screen, their pictures ready";
    }

    splash->CloseSplash();
    Seconds(0.25f);  // halfway through the closing
    {
      auto [l, r] = rects();
      EXPECT_GT(l.max.x, 0.0f) << at;
      EXPECT_LT(l.max.x, w * 0.5f) << at;
      EXPECT_NEAR(l.max.x, w - r.min.x, 1.0f) << at;
    }
    // 0.25 and 0.3 seconds make 0.55 for the whole closing, after which the same closed check as
    // at the start must hold.
    Seconds(0.3f);
    expectClosed("after closing");
    // Each size gets a curtain of its own, built after the screen size is set, so no pass inherits
    // a moved drape.
    E().Destroy(curtain);
    Frames(1);
  }
}

}  // namespace
}  // namespace game::test
