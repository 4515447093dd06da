/*
 * Checks the orthographic camera's mapping between screen pixels and world points, the view
 * rectangle it covers, and the choice of the main camera. The parameterized test sets screen size,
 * camera position and half height, compares the view bounds with computed values, then sends
 * points to the world and back. The other tests cover a changing aspect, a moving camera, zero
 * sizes and the camera lookup.
 */
#include "engine/render/Camera.h"
#include "tests/engine/render_test_sprites.h"
#include "tests/harness/Harness.h"

namespace eng::test {
namespace {

struct CameraCase {
  int w, h;
  float size;
  Vec3 position;
  // Half height times width over height; for 1920 by 1080 and size 5 that is 5 * 16 / 9, about
  // 8.89.
  float halfWidth;  // expected
};

class CameraRoundTrip : public EngineTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraRoundTrip, ScreenWorldScreenAndViewBounds) {
  const CameraCase& c = GetParam();
  E().SetScreenSize(c.w, c.h);
  auto* cam = Make("Cam", c.position)->AddComponent<Camera>();
  cam->orthographicSize = c.size;

  Bounds v = cam->ViewBounds();
  ExpectNear(v.min, {c.position.x - c.halfWidth, c.position.y - c.size}, "view min", 1e-3f);
  ExpectNear(v.max, {c.position.x + c.halfWidth, c.position.y + c.size}, "view max", 1e-3f);

  // Screen corners land on the view's corners, the centre on the camera.
  Vec3 bl = cam->ScreenToWorldPoint({0, 0, 0});
  // Uses the full width and height, one past the last pixel index, because the view's edge is the
  // outer edge of that pixel.
  Vec3 tr = cam->ScreenToWorldPoint({float(c.w), float(c.h), 0});
  Vec3 mid = cam->ScreenToWorldPoint({c.w * 0.5f, c.h * 0.5f, 0});
  ExpectNear({bl.x, bl.y}, v.min, "bottom-left pixel", 1e-3f);
  ExpectNear({tr.x, tr.y}, v.max, "top-right pixel", 1e-3f);
  ExpectNear({mid.x, mid.y}, {c.position.x, c.position.y}, "centre pixel", 1e-3f);

  // The last point lies off screen on both axes, so the mapping must extend beyond the view
  // without clamping. A screen z is a distance from the camera: z 10 with the camera at -10 gives
  // world z 0.
  for (Vec3 s :
       {Vec3{0, 0, 0}, Vec3{17, 230, 0}, Vec3{float(c.w) - 1, 3, 10}, Vec3{-40, float(c.h) + 5, 0}}) {
    Vec3 world = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(world.z, c.position.z + s.z, 1e-4f);
    Vec3 back = cam->WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, s.x, 1e-2f);
    EXPECT_NEAR(back.y, s.y, 1e-2f);
    EXPECT_NEAR(back.z, s.z, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraRoundTrip,
                         ::testing::Values(CameraCase{1920, 1080, 5, {0, 0, -10}, 5 * 16.0f / 9.0f},
                                           CameraCase{1080, 1920, 5, {2, -3, -10}, 5 * 9.0f / 16.0f},
                                           CameraCase{1024, 768, 6.5f, {-12.5f, 4, 0}, 6.5f * 4.0f / 3.0f},
                                           CameraCase{500, 500, 1, {0, 0, 0}, 1}));

TEST_F(EngineTest, ViewKeepsItsHeightWhenTheAspectChanges) {
  auto* cam = Make("Cam")->AddComponent<Camera>();
  E().SetScreenSize(1920, 1080);
  Bounds wide = cam->ViewBounds();
  E().SetScreenSize(1440, 1080);
  Bounds narrow = cam->ViewBounds();
  // A new camera's half height is 5, so the view is 10 high at either screen width and only its
  // width follows the aspect.
  EXPECT_FLOAT_EQ(wide.size().y, 10);
  EXPECT_FLOAT_EQ(narrow.size().y, 10);
  EXPECT_NEAR(wide.size().x, 10 * 16.0f / 9.0f, 1e-4f);
  EXPECT_NEAR(narrow.size().x, 10 * 4.0f / 3.0f, 1e-4f);
}

TEST_F(EngineTest, CameraFollowsItsObject) {
  auto* cam = Make("Cam")->AddComponent<Camera>();
  E().SetScreenSize(1000, 500);
  Vec3 before = cam->ScreenToWorldPoint({1000, 250, 0});
  // The aspect is 2, so the half width is 5 * 2 = 10 and the right screen edge lies at x = 10;
  // moving the camera to x = 4 shifts it to 14.
  EXPECT_NEAR(before.x, 10, 1e-4f);
  cam->gameObject()->SetPosition({4, 0, -10});
  Vec3 after = cam->ScreenToWorldPoint({1000, 250, 0});
  EXPECT_NEAR(after.x, 14, 1e-4f);
  EXPECT_NEAR(cam->WorldToScreenPoint({4, 0, 0}).x, 500, 1e-3f);
}

TEST_F(EngineTest, ZeroScreenSizeGivesFiniteResults) {
  auto* cam = Make("Cam")->AddComponent<Camera>();
  // An unguarded aspect would be 0 / 0, which is not a number. Setting the half height to 0
  // further down puts the opposite conversion, world to screen, to the same test.
  E().SetScreenSize(0, 0);
  Vec3 w = cam->ScreenToWorldPoint({0, 0, 0});
  EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
  EXPECT_TRUE(std::isfinite(cam->aspect()));
  cam->orthographicSize = 0;
  Vec3 s = cam->WorldToScreenPoint({3, 3, 0});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

TEST_F(EngineTest, MainCameraPrefersTheTaggedEnabledOne) {
  EXPECT_EQ(Camera::main(), nullptr);
  auto* plain = Make("Plain")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), plain);
  SceneObject* tagged = Make("Tagged");
  tagged->tag = "MainCamera";
  auto* main = tagged->AddComponent<Camera>();
  // The tag wins although the plain camera was made first. Disabling the component or deactivating
  // its object takes the tagged camera out of the choice, and the plain one serves again.
  EXPECT_EQ(Camera::main(), main);
  main->SetEnabled(false);
  EXPECT_EQ(Camera::main(), plain);
  main->SetEnabled(true);
  tagged->SetActive(false);
  EXPECT_EQ(Camera::main(), plain);
}

}  // namespace
}  // namespace eng::test
