// The SDL renderer draws the engine's draw list into an offscreen surface; the pixels at chosen
// points show which sprite won.
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/sdl/DrawListRenderer.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/Window.h"
#include "tests/harness/Harness.h"
#include "tests/platform/PlatformTestUtil.h"

namespace eng::test {
namespace {

constexpr int kSide = 100;  // pixels; the camera shows 10 x 10 world units, so 10 pixels a unit

const Rgba kBackground{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

class RendererTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    E().SetScreenSize(kSide, kSide);
    SceneObject* cam = Make("Camera", {0, 0, -10});
    auto* c = cam->AddComponent<Camera>();
    c->orthographicSize = 5;
    c->backgroundColor = {0, 0, 0, 1};
    window = sdl::Window::CreateOffscreen(kSide, kSide);
    ASSERT_NE(window, nullptr);
    textures = std::make_unique<sdl::TextureCache>(window->renderer(), assets.path());
    renderer = std::make_unique<sdl::DrawListRenderer>(window->renderer(), *textures);
  }
  void TearDown() override {
    if (frame) SDL_FreeSurface(frame);
    renderer.reset();
    textures.reset();
    window.reset();
    EngineTest::TearDown();
  }

  /// A sprite of `w` x `h` units at `pos`, flat colour unless it names a texture.
  SpriteRenderer* Sprite(const std::string& name, Vec3 pos, Vec2 size, Color color, const char* layer, int order,
                         const std::string& texture = {}) {
    auto s = std::make_shared<eng::Sprite>();
    s->name = "test/" + name;
    s->texture = texture;
    s->size = size;
    auto* r = Make(name, pos)->AddComponent<SpriteRenderer>();
    r->sprite = AssetRef<eng::Sprite>(s, s->name);
    r->color = color;
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
  }

  /// Steps a frame, draws it and keeps the pixels.
  void Draw() {
    Frames(1);
    renderer->Draw(E().render().BuildDrawList(), kSide, kSide);
    if (frame) SDL_FreeSurface(frame);
    frame = window->ReadPixels();
    ASSERT_NE(frame, nullptr);
  }

  /// The drawn colour at a world point.
  Rgba At(float wx, float wy) const {
    int x = static_cast<int>((wx + 5) * 10);
    int y = kSide - 1 - static_cast<int>((wy + 5) * 10);
    return PixelAt(frame, x, y);
  }

  /// A 4 x 1 PNG, left half red and right half blue, in the test's asset folder.
  std::string WriteHalvesPng() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 1, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int i = 0; i < 4; ++i) px[i] = i < 2 ? SDL_MapRGBA(s->format, 255, 0, 0, 255) : SDL_MapRGBA(s->format, 0, 0, 255, 255);
    EXPECT_EQ(IMG_SavePNG(s, (assets / "halves.png").c_str()), 0);
    SDL_FreeSurface(s);
    return "halves.png";
  }

  TempDir assets;
  std::unique_ptr<sdl::Window> window;
  std::unique_ptr<sdl::TextureCache> textures;
  std::unique_ptr<sdl::DrawListRenderer> renderer;
  SDL_Surface* frame = nullptr;
};

TEST_F(RendererTest, LayerBeatsOrderAndHigherOrderDrawsInFront) {
  // Made in an order that would draw the wrong one on top if the list were not sorted.
  Sprite("Front layer, low order", {2, 0, 0}, {4, 4}, {0, 0, 1, 1}, "Character_Layer", -5);
  Sprite("High order", {-2, 0, 0}, {4, 4}, {0, 1, 0, 1}, "Default", 10);
  Sprite("Middle", {0, 0, 0}, {4, 4}, {1, 0, 0, 1}, "Default", 5);
  Draw();
  struct Case {
    float x;
    Rgba want;
    const char* why;
  } cases[] = {
      {-3.5f, kGreen, "only the high-order sprite"},
      {-1.0f, kGreen, "order 10 over order 5 on one layer"},
      {1.0f, kBlue, "Character_Layer over Default whatever the order"},
      {4.5f, kBackground, "nothing drawn"},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(At(c.x, 0.5f), c.want)) << c.why << ": " << Show(At(c.x, 0.5f));
}

TEST_F(RendererTest, AlphaBlendsOverWhatIsBehind) {
  Sprite("Back", {0, 0, 0}, {6, 6}, {1, 0, 0, 1}, "Default", 0);
  Sprite("Veil", {0, 0, 0}, {2, 2}, {1, 1, 1, 0.5f}, "Default", 1);
  Sprite("Invisible", {2, 2, 0}, {1, 1}, {0, 1, 0, 0}, "Default", 2);
  Draw();
  EXPECT_TRUE(Near(At(0.2f, 0.2f), {255, 128, 128, 255}, 4)) << Show(At(0.2f, 0.2f));
  EXPECT_TRUE(Near(At(2.2f, 2.2f), kRed)) << "a fully transparent sprite leaves what is behind: " << Show(At(2.2f, 2.2f));
}

TEST_F(RendererTest, FlipMirrorsTheTexture) {
  const std::string tex = WriteHalvesPng();
  Sprite("Plain", {0, 2.5f, 0}, {8, 2}, Color::White(), "Default", 0, tex);
  Sprite("Flipped", {0, -2.5f, 0}, {8, 2}, Color::White(), "Default", 0, tex)->flipX = true;
  Draw();
  EXPECT_FALSE(textures->IsMissing(tex));
  EXPECT_TRUE(Near(At(-3.5f, 2.5f), kRed, 8)) << Show(At(-3.5f, 2.5f));
  EXPECT_TRUE(Near(At(3.5f, 2.5f), kBlue, 8)) << Show(At(3.5f, 2.5f));
  EXPECT_TRUE(Near(At(-3.5f, -2.5f), kBlue, 8)) << Show(At(-3.5f, -2.5f));
  EXPECT_TRUE(Near(At(3.5f, -2.5f), kRed, 8)) << Show(At(3.5f, -2.5f));
}

TEST_F(RendererTest, TurnAboutYNarrowsTheSprite) {
  struct Case {
    float yDegrees;
    bool coversOuterPoint;
  } cases[] = {{0, true}, {60, false}, {120, false}};
  for (const Case& c : cases) {
    SpriteRenderer* r = Sprite("Door", {0, 0, 0}, {4, 2}, {0, 1, 0, 1}, "Default", 0);
    r->gameObject()->SetLocalEulerAngles({0, c.yDegrees, 0});
    Draw();
    // 4 units wide turned by 60 degrees shows 2 units: x = 1.5 lies outside, x = 0.5 inside.
    EXPECT_TRUE(Near(At(0.5f, 0.2f), kGreen)) << c.yDegrees << " degrees: " << Show(At(0.5f, 0.2f));
    EXPECT_EQ(Near(At(1.5f, 0.2f), kGreen), c.coversOuterPoint) << c.yDegrees << " degrees: " << Show(At(1.5f, 0.2f));
    E().Destroy(r->gameObject());
  }
}

TEST_F(RendererTest, OneBatchPerTextureRun) {
  const std::string tex = WriteHalvesPng();
  for (int i = 0; i < 10; ++i) Sprite("Shared" + std::to_string(i), {0, 0, 0}, {1, 1}, Color::White(), "Default", i, tex);
  Draw();
  EXPECT_EQ(renderer->stats().items, 10u);
  EXPECT_EQ(renderer->stats().batches, 1u);
  // A flat sprite in the middle of the run splits it: texture, flat, texture.
  Sprite("Flat", {0, 0, 0}, {1, 1}, Color::White(), "Default", 4);
  Draw();
  EXPECT_EQ(renderer->stats().items, 11u);
  EXPECT_EQ(renderer->stats().batches, 3u);
}

TEST_F(RendererTest, MissingTextureDrawsAPlaceholderAndSaysSoOnce) {
  Sprite("Lost", {0, 0, 0}, {4, 4}, Color::White(), "Default", 0, "art/none/such.png");
  Sprite("Escaping", {3, 3, 0}, {1, 1}, Color::White(), "Default", 0, "../outside.png");
  Draw();
  Draw();
  EXPECT_TRUE(textures->IsMissing("art/none/such.png"));
  EXPECT_TRUE(textures->IsMissing("../outside.png"));
  int lines = 0;
  for (const auto& l : Log::Lines())
    if (l.text.find("art/none/such.png") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  // The checker is magenta and grey: the sprite's area is neither background nor white.
  Rgba c = At(-1.9f, 1.9f);
  EXPECT_TRUE(Near(c, {255, 0, 255, 255}) || Near(c, {128, 128, 128, 255})) << Show(c);
}

}  // namespace
}  // namespace eng::test
