// The shipped play scenes (every one of the build list) drawn through the software renderer the
// way a child plays them: the first frame at large sizes, a swipe to the right end of each room,
// the character bar closed there.
// Each of these once crashed inside SDL's triangle rasteriser.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/common/MainScript.h"
#include "game/input/ItemMover.h"
#include "game/shell/BuildList.h"
#include "platform/sdl/DrawListRenderer.h"
#include "platform/sdl/SceneTextures.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/Window.h"
#include "tests/harness/Harness.h"
#include "tests/harness/InputHelpers.h"
#include "tests/platform/PlatformTestUtil.h"
#include "tests/scenes/RulesTestSupport.h"

namespace eng::test {
namespace {

constexpr const char* kBarButton = "/Main Camera/CharacterBar/BarCanvas/BarButton";

class RenderPlayTest : public EngineTest, public ::testing::WithParamInterface<std::string> {
 protected:
  /// Loads `scene` at `w` x `h` with an offscreen target, its textures preloaded as the game does.
  void Open(const std::string& scene, int w, int h) {
    width = w, height = h;
    renderer.reset();
    textures.reset();
    window.reset();
    E().SetScreenSize(w, h);
    game::InstallGame(E());
    EXPECT_EQ(PlaySceneDutyProblems("scenes/" + scene + ".json"), "")
        << scene << " misses a duty of a play scene (docs/adding.md)";
    ASSERT_TRUE(E().scenes().LoadSceneNow(scene)) << scene;
    window = sdl::Window::CreateOffscreen(w, h);
    ASSERT_NE(window, nullptr);
    textures = std::make_unique<sdl::TextureCache>(window->renderer(), AssetDatabase::BuildDir());
    renderer = std::make_unique<sdl::DrawListRenderer>(window->renderer(), *textures);
    renderer->SetSoftwareTarget(window->softwareTarget());
    ASSERT_NE(Camera::main(), nullptr) << scene;
    Camera::main()->backgroundColor = Color(kBare.r / 255.0f, kBare.g / 255.0f, kBare.b / 255.0f, 1);
    const DrawList& list = E().render().BuildDrawList();
    sdl::ReadyTexturesForNewScene(*textures, E(), list, h);
  }
  /// A second target beside the first, drawn from the same lists but only where they changed
  /// since the last frame (as the game draws): every frame Play then compares the two pictures.
  /// With `pictures` 2 the second target takes turns between two sets of pixels, as a window on
  /// a local X11 display does, each holding the frame before the last when its turn comes.
  void AlsoDrawChangesOnly(int pictures = 1) {
    twin = sdl::Window::CreateOffscreen(width, height, pictures);
    ASSERT_NE(twin, nullptr);
    twinTextures = std::make_unique<sdl::TextureCache>(twin->renderer(), AssetDatabase::BuildDir());
    twinRenderer = std::make_unique<sdl::DrawListRenderer>(twin->renderer(), *twinTextures);
    twinRenderer->SetSoftwareTarget(twin->softwareTarget());
    twinRenderer->SetRedrawChangesOnly(true);
    sdl::ReadyTexturesForNewScene(*twinTextures, E(), E().render().BuildDrawList(), height);
  }
  /// Steps and draws `n` frames, as the game loop does.
  void Play(int n) {
    for (int i = 0; i < n; ++i) {
      Frames(1);
      const DrawList& list = E().render().BuildDrawList();
      renderer->Draw(list, width, height, E().ui().texts());
      if (!twinRenderer) continue;
      twinRenderer->SetSoftwareTarget(twin->softwareTarget(), twin->targetAge());
      twinRenderer->Draw(list, width, height, E().ui().texts());
      const size_t redrawn = twinRenderer->stats().redrawnPixels;
      partlyRedrawn += redrawn < static_cast<size_t>(width) * height ? 1 : 0;
      SDL_Surface* a = window->softwareTarget();
      SDL_Surface* b = twin->softwareTarget();
      SDL_RenderFlush(window->renderer());
      SDL_RenderFlush(twin->renderer());
      int differing = 0, firstX = -1, firstY = -1;
      for (int y = 0; y < height; ++y) {
        const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < width; ++x)
          if (ra[x] != rb[x] && differing++ == 0) firstX = x, firstY = y;
      }
      ASSERT_EQ(differing, 0) << "frame " << twinFrames << " (" << redrawn << " pixels redrawn): first at "
                              << firstX << "," << firstY;
      ++twinFrames;
      twin->Present(&twinRenderer->changed());
    }
  }
  /// Swipes the wall from right to left until the view stops at the background's right edge.
  // The room played with a twin drawing only what changed into `pictures` pictures taking turns
  // (each frame compared with a whole redraw): the curtain opening, a swipe to the right end, the
  // bar opened and closed.
  void PlayTheTwinRun(int pictures) {
    const std::string& room = GetParam();
    Open(room, 1280, 720);
    AlsoDrawChangesOnly(pictures);
    Play(60);
    SwipeToTheRightEnd();
    TapBarButton();
    Play(40);
    TapBarButton();
    Play(40);
    EXPECT_GT(partlyRedrawn, twinFrames / 4) << room << ": frames at rest draw only what changed";
  }
  void SwipeToTheRightEnd() {
    const float w = static_cast<float>(width), y = static_cast<float>(height) * 0.75f;
    for (int s = 0; s < 4; ++s) {
      TouchDown({w * 0.95f, y});
      Play(1);
      ASSERT_FALSE(game::ItemMover::selectedItem) << "the swipe must start on an empty part of the wall";
      for (int i = 1; i <= 6; ++i) {
        TouchMove({w * 0.95f - w * 0.9f * (i / 6.0f), y});
        Play(1);
      }
      TouchUp({w * 0.05f, y});
      Play(2);
    }
  }
  void TapBarButton() {
    SceneObject* button = E().FindByPath(kBarButton);
    ASSERT_NE(button, nullptr);
    const Bounds r = UIRect::ScreenRectOf(button);
    TouchDown(r.center());
    Play(1);
    TouchUp(r.center());
    Play(1);
  }
  /// Where the last frame shows the camera's clear colour (set to a colour no art uses when the
  /// scene opens): "" when the room's own sprites cover the whole view, else how many sampled
  /// pixels are bare and the first of them.
  std::string BarePixels() {
    SDL_Surface* s = window->ReadPixels();
    if (!s) return "the frame could not be read";
    int bare = 0;
    std::string first;
    for (int y = 0; y < s->h; y += 5)
      for (int x = 0; x < s->w; x += 5)
        if (Near(PixelAt(s, x, y), kBare, 2) && bare++ == 0)
          first = " (the first at " + std::to_string(x) + "," + std::to_string(y) + ")";
    SDL_FreeSurface(s);
    return bare == 0 ? "" : std::to_string(bare) + " sampled pixels show no sprite" + first;
  }
  static constexpr Rgba kBare{255, 0, 255, 255};
  float RightEdgeGap() const {
    Camera* cam = Camera::main();
    auto* bg = game::MainScript::instance->bgTransform->GetComponent<SpriteRenderer>();
    return bg->bounds().max.x - cam->ViewBounds().max.x;
  }

  int width = 0, height = 0;
  std::unique_ptr<sdl::Window> window;
  std::unique_ptr<sdl::TextureCache> textures;
  std::unique_ptr<sdl::DrawListRenderer> renderer;
  std::unique_ptr<sdl::Window> twin;
  std::unique_ptr<sdl::TextureCache> twinTextures;
  std::unique_ptr<sdl::DrawListRenderer> twinRenderer;
  int twinFrames = 0, partlyRedrawn = 0;
};

// Each room in an engine of its own: rooms played one after another in one session would meet
// the game's own popups on the way (the rate popup after a few visits), which this is not about.
TEST_P(RenderPlayTest, TheFirstFramesOfEachRoomDrawAtLargeSizes) {
  const std::string& room = GetParam();
  struct Size {
    int w, h;
  } sizes[] = {{1920, 1080}, {2560, 1440}};
  for (const Size& s : sizes) {
    Open(room, s.w, s.h);
    Play(60);  // the scene curtain has opened (0.7 s)
    EXPECT_EQ(BarePixels(), "") << room << " at " << s.w << "x" << s.h << ": the room covers the view";
    EXPECT_EQ(textures->lateLoads(), 0u) << room << ": every texture was loaded with the scene";
  }
  // Without the room's background the clear colour shows: the measure sees a bare view.
  game::MainScript::instance->bgTransform->SetActive(false);
  Play(1);
  EXPECT_NE(BarePixels(), "") << room << " without its background";
}

TEST_P(RenderPlayTest, SwipingEachRoomToItsRightEndAndClosingTheBarThereDraws) {
  const std::string& room = GetParam();
  Open(room, 1280, 720);
  Play(60);  // the bar tucks itself away at the start
  SwipeToTheRightEnd();
  ASSERT_NEAR(RightEdgeGap(), 0, 1e-3f) << room << ": the view reached the right end";
  EXPECT_EQ(BarePixels(), "") << room << ": the room covers the view";
  TapBarButton();  // opens
  Play(60);
  TapBarButton();  // closes, at the right end
  Play(60);
  EXPECT_NEAR(RightEdgeGap(), 0, 1e-3f) << room;
  EXPECT_EQ(BarePixels(), "") << room << ": the room covers the view";
  EXPECT_EQ(textures->lateLoads(), 0u) << room;
  EXPECT_EQ(Log::ProblemCount(), 0) << room << ": "
                                    << (Log::Lines().empty() ? std::string() : Log::Lines().back().text);
}

// Drawing again only the box around what changed leaves the very picture a whole redraw
// makes, pixel for pixel, through the curtain opening, a swipe across the room, the bar opening
// and closing; and at rest most frames are only partly drawn.
TEST_P(RenderPlayTest, RedrawingOnlyWhatChangedDrawsTheSamePictureAsAWholeRedraw) { PlayTheTwinRun(1); }

// The same with two pictures taking turns (a window on a local X11 display draws one while the
// server copies the other): each is drawn again where either of the two frames since its last
// turn changed, and the picture still equals a whole redraw in every frame.
TEST_P(RenderPlayTest, RedrawingOnlyWhatChangedIntoTwoPicturesTakingTurnsDrawsTheSamePicture) {
  PlayTheTwinRun(2);
}

// The closed curtain of a room's first frames hides the whole room behind it at every density
// the pictures come in (64, 128 and 256 pixels a unit): only its two drapes are drawn, and the
// screen is not even cleared. A drape with one see-through pixel would let the whole room be
// drawn under it on every frame of a scene's arrival.
TEST_F(RenderPlayTest, TheClosedCurtainHidesTheWholeRoomAtEveryDensity) {
  struct Size {
    int w, h;
  } sizes[] = {{854, 480}, {1280, 720}, {2560, 1440}};
  for (const Size& s : sizes) {
    Open("3.KitchenLiving", s.w, s.h);
    Play(1);
    const sdl::RenderStats& st = renderer->stats();
    EXPECT_EQ(st.items, 2u) << s.w << "x" << s.h << ": only the drapes draw";
    EXPECT_GT(st.hidden, 20u) << s.w << "x" << s.h;
    EXPECT_FALSE(st.cleared) << s.w << "x" << s.h;
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedRooms, RenderPlayTest, ::testing::ValuesIn(game::ShippedPlayScenes()),
                         RoomTestName);

}  // namespace
}  // namespace eng::test
