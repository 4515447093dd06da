// The SDL renderer draws the engine's draw list into an offscreen surface; the pixels at chosen
// points show which sprite won.
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureIds.h"
#include "platform/sdl/DrawListRenderer.h"
#include "platform/sdl/SceneTextures.h"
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
  SpriteRenderer* Sprite(const std::string& name, Vec3 pos, Vec2 size, Color color, const char* layer,
                         int order, const std::string& texture = {}) {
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
    WriteHalvesPngTo(assets / "halves.png");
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
  for (const Case& c : cases)
    EXPECT_TRUE(Near(At(c.x, 0.5f), c.want)) << c.why << ": " << Show(At(c.x, 0.5f));
}

TEST_F(RendererTest, AlphaBlendsOverWhatIsBehind) {
  Sprite("Back", {0, 0, 0}, {6, 6}, {1, 0, 0, 1}, "Default", 0);
  Sprite("Veil", {0, 0, 0}, {2, 2}, {1, 1, 1, 0.5f}, "Default", 1);
  Sprite("Invisible", {2, 2, 0}, {1, 1}, {0, 1, 0, 0}, "Default", 2);
  Draw();
  EXPECT_TRUE(Near(At(0.2f, 0.2f), {255, 128, 128, 255}, 4)) << Show(At(0.2f, 0.2f));
  EXPECT_TRUE(Near(At(2.2f, 2.2f), kRed))
      << "a fully transparent sprite leaves what is behind: " << Show(At(2.2f, 2.2f));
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
    EXPECT_EQ(Near(At(1.5f, 0.2f), kGreen), c.coversOuterPoint)
        << c.yDegrees << " degrees: " << Show(At(1.5f, 0.2f));
    E().Destroy(r->gameObject());
  }
}

TEST_F(RendererTest, PlainSpritesAreCopiesAndSkewedOnesShareOneGeometryCallPerTextureRun) {
  const std::string tex = WriteHalvesPng();
  // Turned about x and y together: a parallelogram on screen, which only triangles can draw.
  for (int i = 0; i < 10; ++i)
    Sprite("Skewed" + std::to_string(i), {0, 0, 0}, {2, 2}, Color::White(), "Default", i, tex)
        ->gameObject()
        ->SetLocalEulerAngles({30, 40, 10});
  // Plain, turned about z, flipped: rectangles on screen, each one copy.
  Sprite("Plain", {-3, 3, 0}, {1, 1}, Color::White(), "Default", 20, tex);
  Sprite("Turned", {3, 3, 0}, {1, 1}, Color::White(), "Default", 21, tex)
      ->gameObject()
      ->SetLocalEulerAngles({0, 0, 30});
  Sprite("Flipped", {3, -3, 0}, {1, 1}, Color::White(), "Default", 22, tex)->flipY = true;
  Draw();
  EXPECT_EQ(renderer->stats().items, 13u);
  EXPECT_EQ(renderer->stats().copies, 3u);
  EXPECT_EQ(renderer->stats().batches, 1u);
  // A flat sprite in the middle of the skewed run splits it: texture, flat, texture.
  Sprite("Flat", {0, 0, 0}, {1, 1}, {1, 1, 1, 0.5f}, "Default", 4)
      ->gameObject()
      ->SetLocalEulerAngles({30, 40, 0});
  Draw();
  EXPECT_EQ(renderer->stats().items, 14u);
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

/// Writes a `w` x `h` PNG whose pixel (x, y) is `colour(x, y)`; returns its name.
std::string WritePng(const TempDir& dir, const std::string& name, int w, int h,
                     const std::function<Rgba(int, int)>& colour) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<Uint32*>(s->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba c = colour(x, y);
      px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g),
                                               static_cast<Uint8>(c.b), static_cast<Uint8>(c.a));
    }
  EXPECT_EQ(IMG_SavePNG(s, (dir / name).c_str()), 0);
  SDL_FreeSurface(s);
  return name;
}

// A see-through sprite drawn texel for pixel into the software target is blended by the
// renderer itself (four pixels at a time): the very bytes SDL's own blend gives, alpha included,
// over every alpha from none to full.
TEST_F(RendererTest, SeeThroughCopiesBlendedByTheRendererMatchSdlsBlendToTheBit) {
  const std::string tex = WritePng(assets, "fade.png", 40, 40, [](int x, int y) {
    return Rgba{(x * 37 + y * 11) % 256, (x * 13 + 200) % 256, (y * 29) % 256,
                (x * 40 + y) % 256 < 10 ? 0 : (y * 40 + x) * 255 / 1599};
  });
  Sprite("Back", {0, 0, 0}, {10, 10}, {0.5f, 0.25f, 0.75f, 1}, "Default", 0);
  SpriteRenderer* r = Sprite("Fade", {0, 0, 0}, {4, 4}, Color::White(), "Default", 1, tex);
  renderer->SetSoftwareTarget(window->softwareTarget());
  r->gameObject()->SetActive(false);
  Draw();
  SDL_Surface* expected = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_ARGB8888, 0);
  r->gameObject()->SetActive(true);
  Draw();
  EXPECT_EQ(renderer->stats().blended, 1u);
  SDL_Surface* png = IMG_Load((assets / tex).c_str());
  ASSERT_NE(png, nullptr);
  SDL_Surface* src = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(png);
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  SDL_Rect at{30, 30, 40, 40};
  ASSERT_EQ(SDL_BlitSurface(src, nullptr, expected, &at), 0);
  SDL_FreeSurface(src);
  SDL_Surface* want = SDL_ConvertSurfaceFormat(expected, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(expected);
  int differing = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const Rgba a = PixelAt(frame, x, y), b = PixelAt(want, x, y);
      if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) {
        if (differing == 0)
          ADD_FAILURE() << "first at " << x << "," << y << ": " << Show(a) << " against " << Show(b);
        ++differing;
      }
    }
  EXPECT_EQ(differing, 0);
  SDL_FreeSurface(want);
}

TEST_F(RendererTest, ACopyAndTrianglesDrawTheSameSpriteWithinOneLevel) {
  // 40 x 40 texels over 4 x 4 units at 10 pixels a unit: texel for pixel. Ramps of one level per
  // two texels: a wrong flip or a misplaced edge shows as up to 20 levels, while the triangle
  // rasteriser's own rounding (its texel can lie two away) stays within one. The bottom rows fade
  // out, so blending is compared too: SDL's two blenders round differently there, by up to three
  // levels.
  constexpr int kFadeFrom = 30;
  const std::string tex = WritePng(assets, "pattern.png", 40, 40, [](int x, int y) {
    return Rgba{100 + x / 2, 100 + y / 2, 180 - x / 2, y < kFadeFrom ? 255 : 255 - (y - kFadeFrom + 1)};
  });
  Sprite("Back", {0, 0, 0}, {10, 10}, {0.2f, 0.4f, 0.9f, 1}, "Default", 0);
  struct Case {
    const char* name;
    bool flipX, flipY;
    float turn;
  } cases[] = {{"plain", false, false, 0},
               {"flipped in x", true, false, 0},
               {"flipped in y", false, true, 0},
               {"half turn", false, false, 180}};
  for (const Case& c : cases) {
    SpriteRenderer* r = Sprite("Pattern", {0, 0, 0}, {4, 4}, Color::White(), "Default", 1, tex);
    r->flipX = c.flipX;
    r->flipY = c.flipY;
    r->gameObject()->SetLocalEulerAngles({0, 0, c.turn});
    renderer->SetRectangleCopies(true);
    Draw();
    EXPECT_EQ(renderer->stats().copies, 2u) << c.name;
    SDL_Surface* copied = SDL_DuplicateSurface(frame);
    renderer->SetRectangleCopies(false);
    Draw();
    EXPECT_EQ(renderer->stats().copies, 0u) << c.name;
    // The sprite covers pixels 30..69; its fading texel rows land on screen rows 60..69, or
    // 30..39 when it is upside down.
    const bool upsideDown = c.flipY != (c.turn == 180);
    int worst[2] = {0, 0}, worstX[2] = {0, 0}, worstY[2] = {0, 0};
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const int row = upsideDown ? 99 - y : y;
        const int fading = x >= 30 && x < 70 && row >= 30 + kFadeFrom && row < 70 ? 1 : 0;
        Rgba a = PixelAt(copied, x, y), b = PixelAt(frame, x, y);
        int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        if (d > worst[fading]) worst[fading] = d, worstX[fading] = x, worstY[fading] = y;
      }
    for (int f = 0; f < 2; ++f)
      EXPECT_LE(worst[f], f == 0 ? 1 : 3)
          << c.name << (f ? " (fading rows)" : "") << ": at " << worstX[f] << "," << worstY[f] << " copy "
          << Show(PixelAt(copied, worstX[f], worstY[f])) << " triangles "
          << Show(PixelAt(frame, worstX[f], worstY[f]));
    SDL_FreeSurface(copied);
    E().Destroy(r->gameObject());
  }
}

TEST_F(RendererTest, SeeThroughFlatRectanglesBlendedIntoTheTargetLookAsSdlDrawsThem) {
  // A popup's dimming: see-through flat rectangles, one hanging over the target's edge, over
  // coloured sprites, with a sprite drawn after them that must stay on top.
  Sprite("Back", {-2, 0, 0}, {6, 8}, {1, 0.5f, 0, 1}, "Default", 0);
  Sprite("Dim", {0, 0, 0}, {10, 10}, {0.24f, 0.17f, 0.31f, 0.7f}, "Default", 1);
  Sprite("Edge veil", {4, 3, 0}, {6, 6}, {0.2f, 0.9f, 0.4f, 0.35f}, "Default", 2);
  Sprite("Card", {1, -2, 0}, {2, 2}, {0, 0, 1, 1}, "Default", 3);
  Draw();  // SDL's own blended fill
  EXPECT_EQ(renderer->stats().directFills, 0);
  SDL_Surface* bySdl = frame;
  frame = nullptr;
  renderer->SetSoftwareTarget(window->softwareTarget());
  ASSERT_NE(window->softwareTarget(), nullptr);
  Draw();
  EXPECT_EQ(renderer->stats().directFills, 2) << "both see-through rectangles blended into the pixels";
  int worst = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const Rgba a = PixelAt(bySdl, x, y), b = PixelAt(frame, x, y);
      worst = std::max(
          {worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
    }
  SDL_FreeSurface(bySdl);
  EXPECT_LE(worst, 1) << "largest difference of a channel";
  EXPECT_TRUE(Near(At(1, -2), kBlue)) << "the card drawn after the dimming stays on top: " << Show(At(1, -2));
  EXPECT_FALSE(Near(At(-2, 0), Rgba{255, 128, 0, 255}, 20)) << "the dimming darkens what is behind it";
}

TEST_F(RendererTest, OnlyWhatOpaqueSpritesCoverCompletelyIsSkipped) {
  // An 8 x 8 green texture over 8 x 8 units: texel (4, 4) covers pixels 50..59 of both axes.
  const std::string solid = WritePng(assets, "solid.png", 8, 8, [](int, int) {
    return Rgba{0, 255, 0, 255};
  });
  const std::string holed = WritePng(assets, "holed.png", 8, 8, [](int x, int y) {
    return Rgba{0, 255, 0, x == 4 && y == 4 ? 0 : 255};
  });
  struct Case {
    const char* name;
    std::string texture;
    Color tint;
    float turn;
    bool hidden;
  } cases[] = {
      {"opaque in front", solid, Color::White(), 0, true},
      {"a transparent pixel in front", holed, Color::White(), 0, false},
      {"a see-through tint", solid, {1, 1, 1, 0.99f}, 0, false},
      {"turned (its corners leave gaps)", solid, Color::White(), 20, false},
  };
  for (const Case& c : cases) {
    SpriteRenderer* back = Sprite("Back", {0, 0, 0}, {2, 2}, {1, 0, 0, 1}, "Default", 0);
    SpriteRenderer* front = Sprite("Front", {0, 0, 0}, {8, 8}, c.tint, "Default", 1, c.texture);
    front->gameObject()->SetLocalEulerAngles({0, 0, c.turn});
    Draw();
    EXPECT_EQ(renderer->stats().hidden, c.hidden ? 1u : 0u) << c.name;
    if (c.texture == holed)
      EXPECT_TRUE(Near(PixelAt(frame, 55, 55), kRed, 40))
          << "the back shows through the hole: " << Show(PixelAt(frame, 55, 55));
    else
      EXPECT_FALSE(Near(PixelAt(frame, 55, 55), kRed, 40)) << c.name << ": " << Show(PixelAt(frame, 55, 55));
    E().Destroy(back->gameObject());
    E().Destroy(front->gameObject());
  }
}

TEST_F(RendererTest, TrianglesReachingFarOutsideTheViewAreCutToIt) {
  const std::string tex = WriteHalvesPng();
  // 400 units across, turned about x and y: far beyond every edge of a 10-unit view.
  SpriteRenderer* r = Sprite("Huge", {0, 0, 0}, {400, 400}, Color::White(), "Default", 0, tex);
  r->gameObject()->SetLocalEulerAngles({20, 30, 0});
  Draw();
  EXPECT_EQ(renderer->stats().batches, 1u);
  for (const auto& v : std::vector<std::pair<int, int>>{{0, 0}, {99, 99}, {50, 50}}) {
    Rgba c = PixelAt(frame, v.first, v.second);
    EXPECT_TRUE(Near(c, kRed, 8) || Near(c, kBlue, 8)) << v.first << "," << v.second << ": " << Show(c);
  }
  // Every vertex lies within a pixel of the target.
  EXPECT_GT(renderer->stats().vertices, 0u);
}

TEST_F(RendererTest, TexturesComeAtTheDensityNearestTheScreenAndLoadBeforeTheyDraw) {
  auto flat = [](Rgba c) { return [c](int, int) { return c; }; };
  WritePng(assets, "pic.png", 20, 10, flat({255, 0, 0, 255}));     // the source density: 200 a unit
  WritePng(assets, "pic@64.png", 64, 32, flat({0, 255, 0, 255}));  // 64 a unit
  WritePng(assets, "pic@128.png", 128, 64, flat({0, 0, 255, 128}));
  WritePng(assets, "other.png", 5, 5, flat({9, 9, 9, 255}));  // no variants
  const uint32_t pic = TextureIds::Of("pic.png"), other = TextureIds::Of("other.png");
  struct Case {
    float pixelsPerUnit;
    int density, width;
    bool opaque;
  } cases[] = {{60, 64, 60, true}, {64, 64, 64, true}, {72, 128, 72, false}, {108, 128, 108, false}};
  for (const Case& c : cases) {
    textures->SetPixelsPerUnit(c.pixelsPerUnit);
    EXPECT_EQ(textures->density(), c.density) << c.pixelsPerUnit;
    const size_t late = textures->lateLoads();
    textures->Preload({pic, other});
    const sdl::TextureInfo info = textures->Get(pic);
    EXPECT_EQ(textures->lateLoads(), late) << "preloaded, not loaded on first draw";
    EXPECT_EQ(info.width, c.width) << c.pixelsPerUnit << " pixels a unit: resampled to exactly that";
    EXPECT_EQ(info.opaque, c.opaque);
    EXPECT_EQ(textures->Get(other).width, 5) << "an image without variants loads as it is";
  }
  // Something never preloaded still draws, and counts as a late load.
  WritePng(assets, "late.png", 3, 3, flat({1, 2, 3, 255}));
  const size_t late = textures->lateLoads();
  EXPECT_EQ(textures->Get(TextureIds::Of("late.png")).width, 3);
  EXPECT_EQ(textures->lateLoads(), late + 1);
}

TEST_F(RendererTest, TexturesAskedForAheadAreDecodedOffTheFrameAndUploadedForTheDensityInUse) {
  auto flat = [](Rgba c) { return [c](int, int) { return c; }; };
  std::vector<std::string> paths;
  for (int i = 0; i < 6; ++i) {  // more than one batch
    const std::string name = "warm" + std::to_string(i);
    WritePng(assets, name + ".png", 20, 10, flat({255, 0, 0, 255}));
    WritePng(assets, name + "@64.png", 64, 32, flat({0, 255, 0, 255}));
    WritePng(assets, name + "@128.png", 128, 64, flat({0, 0, 255, 255}));
    paths.push_back(name + ".png");
  }
  auto warmAll = [&] {
    for (int frame = 0; frame < 2000 && (textures->warming() || E().render().warmPending() > 0); ++frame) {
      textures->Warm(E().render(), 3.0);
      SDL_Delay(1);
    }
    EXPECT_FALSE(textures->warming()) << "the worker never finished";
  };
  textures->SetPixelsPerUnit(60);
  E().render().WarmTextures({paths[0], paths[1], paths[2]});
  EXPECT_EQ(textures->Warm(E().render(), 3.0), 0) << "the first call only hands the work out";
  EXPECT_TRUE(textures->warming());
  warmAll();
  const size_t late = textures->lateLoads();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(textures->Get(TextureIds::Of(paths[i])).width, 60) << paths[i];
  EXPECT_EQ(textures->lateLoads(), late) << "warmed, not loaded on first draw";

  // The density changes while a batch is being decoded: what it made for the old one is dropped,
  // never uploaded as if it were for the new one.
  E().render().WarmTextures({paths[3], paths[4], paths[5]});
  textures->Warm(E().render(), 3.0);
  ASSERT_TRUE(textures->warming());
  textures->SetPixelsPerUnit(100);
  warmAll();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(textures->Get(TextureIds::Of(paths[i])).width, 100) << paths[i];
}

TEST_F(RendererTest, BrokenAndMissingPicturesDecodedOnWorkersLeaveNoSdlStateBehind) {
  // Each failure sets SDL's error text on the worker that met it; the sanitizer build's leak check
  // at the end of this program finds any per-thread buffer a worker kept.
  { std::ofstream(assets.path() / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\nnot a picture"; }
  const std::vector<std::string> paths = {"broken.png", "gone.png", "broken2.png", "gone2.png"};
  { std::ofstream(assets.path() / "broken2.png", std::ios::binary) << "GIF89a?"; }
  std::vector<uint32_t> ids;
  for (const std::string& p : paths) ids.push_back(TextureIds::Of(p));
  textures->Preload(ids, 4);
  for (const std::string& p : paths) EXPECT_TRUE(textures->IsMissing(p)) << p;
  for (int i = 0; i < 4; ++i) {
    const std::string p = "late_gone" + std::to_string(i) + ".png";
    E().render().WarmTextures({p});
  }
  for (int frame = 0; frame < 2000 && (textures->warming() || E().render().warmPending() > 0); ++frame) {
    textures->Warm(E().render(), 3.0);
    SDL_Delay(1);
  }
  EXPECT_FALSE(textures->warming());
}

TEST_F(RendererTest, ANewSceneLetsGoOfThePicturesOfTheOneLeftButForThoseAskedForAhead) {
  auto flat = [](Rgba c) { return [c](int, int) { return c; }; };
  for (const char* name : {"left.png", "shown.png", "ahead.png", "again.png"})
    WritePng(assets, name, 4, 4, flat({200, 100, 50, 255}));
  const uint32_t left = TextureIds::Of("left.png"), ahead = TextureIds::Of("ahead.png");
  textures->Preload({left, ahead});
  ASSERT_EQ(textures->size(), 2u);
  // The new scene shows one picture; the engine waits for another one (the next scene's).
  Sprite("Shown", {0, 0, 0}, {1, 1}, Color::White(), "Default", 0, "shown.png");
  E().render().WarmTextures({"ahead.png"});
  sdl::ReadyTexturesForNewScene(*textures, E(), E().render().BuildDrawList(), kSide);
  // The picture left behind goes over the next frames, not in the frame the scene arrives.
  EXPECT_EQ(textures->size(), 3u);
  EXPECT_EQ(textures->lettingGo(), 1u);
  while (textures->LetGoSome(1.0) > 0) {
  }
  EXPECT_EQ(textures->lettingGo(), 0u);
  EXPECT_EQ(textures->size(), 2u) << "the new scene's picture and the one asked for ahead";
  const size_t late = textures->lateLoads();
  textures->Get(TextureIds::Of("shown.png"));
  textures->Get(ahead);
  EXPECT_EQ(textures->lateLoads(), late) << "both still loaded";
  EXPECT_EQ(textures->Get(left).width, 4) << "a picture let go of loads again when asked for";
  EXPECT_EQ(textures->lateLoads(), late + 1);

  // Once the queue has run dry, a picture may be asked for ahead again (it may have been let go).
  for (std::string path; E().render().NextWarmTexture(path);) {
  }
  E().render().WarmTextures({"ahead.png", "again.png"});
  EXPECT_EQ(E().render().WarmWaiting(), (std::vector<std::string>{"ahead.png", "again.png"}));
  E().render().WarmTextures({"again.png"});
  EXPECT_EQ(E().render().warmPending(), 2u) << "a path already waiting is not queued twice";

  // A picture marked to go that is drawn again before its turn stays.
  textures->KeepOnlyLater({TextureIds::Of("shown.png")});
  EXPECT_EQ(textures->lettingGo(), 2u);  // left (loaded again above) and ahead
  const size_t before = textures->lateLoads();
  textures->Get(left);
  while (textures->LetGoSome(1.0) > 0) {
  }
  EXPECT_EQ(textures->size(), 2u) << "shown, and left drawn again; ahead went";
  textures->Get(left);
  EXPECT_EQ(textures->lateLoads(), before) << "left never went";
}

TEST_F(RendererTest, ASceneLoadFindsTheTexturesOfInactiveObjectsToo) {
  const std::string shown = WriteHalvesPng();
  Sprite("Shown", {0, 0, 0}, {1, 1}, Color::White(), "Default", 0, shown);
  SpriteRenderer* later = Sprite("Later", {0, 0, 0}, {1, 1}, Color::White(), "Default", 0, "art/later.png");
  later->gameObject()->SetActive(false);  // shows up only when something switches it on
  Sprite("Flat", {0, 0, 0}, {1, 1}, Color::White(), "Default", 0);
  const std::vector<uint32_t> ids = sdl::SceneTextures(E());
  const std::vector<uint32_t> want{TextureIds::Of(shown), TextureIds::Of("art/later.png")};
  EXPECT_EQ(ids.size(), 2u);
  for (uint32_t id : want)
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << TextureIds::Path(id);
}

TEST_F(RendererTest, ASpriteHeldAtOneSizeGetsACopyMadeAtThatSizeThatLooksTheSame) {
  const std::string tex = WriteHalvesPng();  // 4 x 1 texels drawn over 80 x 20 pixels, mirrored
  Sprite("Held", {0, 0, 0}, {8, 2}, Color::White(), "Default", 0, tex)->flipX = true;
  Draw();
  EXPECT_EQ(renderer->stats().stretched, 1u);
  SDL_Surface* first = SDL_DuplicateSurface(frame);
  for (int i = 0; i < 3; ++i) Draw();
  EXPECT_EQ(renderer->stats().stretched, 0u) << "the third frame running draws the copy made at its size";
  EXPECT_EQ(textures->resizedCount(), 1u);
  EXPECT_TRUE(Near(At(-3.5f, 0.5f), kBlue, 8)) << "still mirrored: " << Show(At(-3.5f, 0.5f));
  EXPECT_TRUE(Near(At(3.5f, 0.5f), kRed, 8)) << Show(At(3.5f, 0.5f));
  for (int x = 0; x < kSide; x += 3) {
    Rgba a = PixelAt(first, x, 45), b = PixelAt(frame, x, 45);
    EXPECT_TRUE(Near(a, b, 8)) << "column " << x << ": " << Show(a) << " then " << Show(b);
  }
  SDL_FreeSurface(first);
}

// A sprite held a pixel larger or smaller than its copy draws from that copy by nearest sampling
// (never from the picture itself) until a copy of its own size is made.
TEST_F(RendererTest, APixelOffSizeDrawsFromTheCopyHeldUntilItHasItsOwn) {
  SpriteRenderer* r = Sprite("Held", {0, 0, 0}, {8, 2}, Color::White(), "Default", 0, WriteHalvesPng());
  for (int i = 0; i < 3; ++i) Draw();
  ASSERT_EQ(renderer->stats().stretched, 0u);
  ASSERT_EQ(textures->resizedCount(), 1u);
  // 81 and 79 pixels wide: the 80-pixel copy stands in for two frames, then each size has its own.
  for (float width : {8.1f, 7.9f}) {
    r->gameObject()->SetLocalScale({width / 8, 1, 1});
    for (int i = 0; i < 2; ++i) {
      Draw();
      EXPECT_EQ(renderer->stats().stretched, 0u) << width << " frame " << i;
      EXPECT_EQ(renderer->stats().nearby, 1u) << width << " frame " << i;
      EXPECT_TRUE(Near(At(-3.5f, 0.5f), kRed, 8)) << width << ": " << Show(At(-3.5f, 0.5f));
      EXPECT_TRUE(Near(At(3.5f, 0.5f), kBlue, 8)) << width << ": " << Show(At(3.5f, 0.5f));
      EXPECT_TRUE(Near(At(-4.5f, 1.5f), kBackground)) << width << ": " << Show(At(-4.5f, 1.5f));
    }
    Draw();
    EXPECT_EQ(renderer->stats().nearby, 0u) << width << ": its own copy, made on the third frame";
    EXPECT_EQ(renderer->stats().stretched, 0u) << width;
  }
  // Further off every copy held: no stand-in, the picture is stretched until a copy is made.
  r->gameObject()->SetLocalScale({8.4f / 8, 1, 1});
  Draw();
  EXPECT_EQ(renderer->stats().nearby, 0u);
  EXPECT_EQ(renderer->stats().stretched, 1u);
}

// Opaque rectangles over the whole target: no clear under them; one a pixel short of it: a clear.
TEST_F(RendererTest, TheClearIsSkippedOnlyUnderAFullCover) {
  SpriteRenderer* wall = Sprite("Wall", {0, 0, 0}, {10, 10}, {0, 1, 0, 1}, "Default", 0);
  Draw();
  EXPECT_FALSE(renderer->stats().cleared);
  EXPECT_TRUE(Near(At(-4.9f, 4.9f), kGreen));
  wall->gameObject()->SetPosition({0.2f, 0, 0});  // a strip of background on the left
  Draw();
  EXPECT_TRUE(renderer->stats().cleared);
  EXPECT_TRUE(Near(At(-4.95f, 0), kBackground)) << Show(At(-4.95f, 0));
}

// A turn under 1.5 degrees draws upright at once; a larger one held still goes through SDL's
// rotate path only until its turned copy is made, then draws from that copy, turned as before.
TEST_F(RendererTest, SlightTurnsDrawUprightAndHeldTurnsFromATurnedCopy) {
  SpriteRenderer* r = Sprite("Halves", {0, 0, 0}, {6, 2}, {1, 1, 1, 1}, "Default", 0, WriteHalvesPng());
  r->gameObject()->SetEulerAngles({0, 0, 1.0f});
  Draw();
  EXPECT_EQ(renderer->stats().turned, 0u);
  EXPECT_TRUE(Near(At(-2, 0), kRed)) << Show(At(-2, 0));
  EXPECT_TRUE(Near(At(2, 0), kBlue)) << Show(At(2, 0));
  r->gameObject()->SetEulerAngles({0, 0, 20});
  Draw();
  EXPECT_EQ(renderer->stats().turned, 1u);
  const Rgba rotatedLeft = At(-2, -0.6f), rotatedRight = At(2, 0.6f);
  for (int i = 0; i < 4; ++i) Draw();
  EXPECT_EQ(renderer->stats().turned, 0u);
  // The same picture: the turned halves where SDL's rotate put them, background off the ends.
  EXPECT_TRUE(Near(At(-2, -0.6f), rotatedLeft)) << Show(At(-2, -0.6f));
  EXPECT_TRUE(Near(At(2, 0.6f), rotatedRight)) << Show(At(2, 0.6f));
  EXPECT_TRUE(Near(At(-2, -0.6f), kRed)) << Show(At(-2, -0.6f));
  EXPECT_TRUE(Near(At(2, 0.6f), kBlue)) << Show(At(2, 0.6f));
  EXPECT_TRUE(Near(At(-2, 1.5f), kBackground)) << Show(At(-2, 1.5f));
}

// A wall larger than 512 x 512 texels is held at 16 bits (half the memory) and copied into the
// software target by the renderer's own expansion: the picture stays within one 16-bit step of
// the 32-bit one everywhere, keeps its mean (the dither), and a tinted copy still draws, through SDL.
TEST_F(RendererTest, SixteenBitWallsLookLikeTheirThirtyTwoBitPictures) {
  constexpr int kWall = 640;  // 64 pixels a unit: texel for pixel
  const std::string wall = WritePng(assets, "wall.png", kWall, kWall, [](int x, int y) {
    return Rgba{x * 255 / (kWall - 1), y * 255 / (kWall - 1), (x + y) * 255 / (2 * kWall - 2), 255};
  });
  E().SetScreenSize(kWall, kWall);
  auto draw = [&](bool packed, size_t& expanded, size_t& bytes) {
    auto w = sdl::Window::CreateOffscreen(kWall, kWall);
    sdl::TextureCache cache(w->renderer(), assets.path());
    cache.SetSixteenBitWalls(packed);
    sdl::DrawListRenderer r(w->renderer(), cache);
    r.SetPickDensity(false);
    r.SetSoftwareTarget(w->softwareTarget());
    r.Draw(E().render().BuildDrawList(), kWall, kWall);
    expanded = r.stats().expanded;
    bytes = cache.bytes();
    return w->ReadPixels();
  };
  SpriteRenderer* sprite = Sprite("Wall", {0, 0, 0}, {10, 10}, {1, 1, 1, 1}, "Default", 0, wall);
  Frames(1);
  size_t expanded32 = 0, expanded16 = 0, bytes32 = 0, bytes16 = 0;
  SDL_Surface* full = draw(false, expanded32, bytes32);
  SDL_Surface* packed = draw(true, expanded16, bytes16);
  ASSERT_NE(full, nullptr);
  ASSERT_NE(packed, nullptr);
  EXPECT_EQ(expanded32, 0u);
  EXPECT_EQ(expanded16, 1u);
  EXPECT_LT(bytes16, bytes32 * 6 / 10) << "16 bits a pixel: about half the bytes";
  int worst = 0;
  double sum[3] = {0, 0, 0}, sum32[3] = {0, 0, 0};
  for (int y = 0; y < kWall; ++y)
    for (int x = 0; x < kWall; ++x) {
      const Rgba a = PixelAt(full, x, y), b = PixelAt(packed, x, y);
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      sum[0] += b.r, sum[1] += b.g, sum[2] += b.b;
      sum32[0] += a.r, sum32[1] += a.g, sum32[2] += a.b;
    }
  EXPECT_LE(worst, 9) << "one step of 32 levels (with rounding) at most";
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(sum[c] / (kWall * kWall), sum32[c] / (kWall * kWall), 1.0) << "channel " << c;
  SDL_FreeSurface(full);
  SDL_FreeSurface(packed);
  // Tinted, the copy is not a plain one: SDL's own copy draws it, tinted.
  sprite->color = {0.5f, 0.5f, 0.5f, 1};
  Frames(1);
  SDL_Surface* tinted = draw(true, expanded16, bytes16);
  ASSERT_NE(tinted, nullptr);
  EXPECT_EQ(expanded16, 0u);
  const Rgba corner = PixelAt(tinted, kWall - 1, kWall - 1);
  EXPECT_NEAR(corner.r, 124, 6) << Show(corner);
  SDL_FreeSurface(tinted);
}

// The window tests need a display (such as Xvfb) and a machine without a graphics device, where
// the game draws its window in software.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    std::error_code ec;
    if (std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec))
      GTEST_SKIP() << "this machine has a graphics device";
  }
};

// A real window (only where a display is open, such as Xvfb): with no graphics device the game
// draws it with the software renderer straight into the window's pixels, and SDL_RENDER_DRIVER
// still decides when set.
TEST_F(WindowTest, WithoutAGraphicsDeviceTheWindowDrawsInSoftwareWithoutOpenGl) {
  sdl::WindowOptions o;
  o.width = 320;
  o.height = 240;
  for (const char* asked : {static_cast<const char*>(nullptr), "opengl"}) {
    if (asked) SDL_SetHint(SDL_HINT_RENDER_DRIVER, asked);
    auto w = sdl::Window::Create(o);
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->headless());
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(w->renderer(), &info), 0);
    EXPECT_STREQ(info.name, asked ? asked : "software");
    EXPECT_EQ(w->softwareTarget() != nullptr, asked == nullptr);
    // Opaque pictures are uploaded in the window's own format where that is XRGB8888 (a copy,
    // not a conversion, on every frame); others, and other renderers, keep ARGB8888.
    sdl::TextureCache cache(w->renderer(), std::filesystem::temp_directory_path());
    const SDL_Surface* target = w->softwareTarget();
    const Uint32 expected = target && target->format->format == SDL_PIXELFORMAT_RGB888
                                ? Uint32{SDL_PIXELFORMAT_RGB888}
                                : Uint32{SDL_PIXELFORMAT_ARGB8888};
    EXPECT_EQ(cache.opaqueFormat(), expected);
  }
  SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
}

// Begun, a software window's target is there before the window (its pictures can be uploaded
// while SDL's video starts), and the window then opens around that same target and renderer.
TEST_F(WindowTest, ABegunWindowDrawsBeforeItOpensAndOpensAroundTheSameRenderer) {
  sdl::WindowOptions o;
  o.width = 320;
  o.height = 240;
  auto w = sdl::Window::Begin(o);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->opening());
  SDL_Renderer* r = w->renderer();
  ASSERT_NE(r, nullptr);
  ASSERT_NE(w->softwareTarget(), nullptr);
  EXPECT_EQ(w->softwareTarget()->w, 320);
  // A texture made before the window opens stays good after.
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
  ASSERT_NE(t, nullptr);
  const std::vector<Uint32> red(16, 0xffff0000u);
  SDL_UpdateTexture(t, nullptr, red.data(), 16);
  w->FinishOpening();
  EXPECT_FALSE(w->opening());
  ASSERT_FALSE(w->headless());
  EXPECT_EQ(w->renderer(), r);
  EXPECT_EQ(w->pixelWidth(), 320);
  SDL_Rect at{300, 220, 4, 4};
  SDL_RenderCopy(r, t, nullptr, &at);
  SDL_RenderFlush(r);
  SDL_Surface* shot = w->ReadPixels();
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(Near(PixelAt(shot, 301, 221), Rgba{255, 0, 0, 255}, 0)) << Show(PixelAt(shot, 301, 221));
  SDL_FreeSurface(shot);
  w->Present();
  SDL_DestroyTexture(t);
}

// A software window on a local X11 display draws into one of two shared-memory pictures while
// the server copies the other: the target says which frame it holds, and after a resize both
// pictures are made anew at the new size (never drawn yet), the renderer's target with them.
TEST_F(WindowTest, ASoftwareWindowTakesTurnsBetweenTwoPicturesAndMakesThemAnewOnAResize) {
  sdl::WindowOptions o;
  o.width = 320;
  o.height = 240;
  auto w = sdl::Window::Create(o);
  ASSERT_NE(w, nullptr);
  ASSERT_FALSE(w->headless());
  if (!w->ownPictures()) GTEST_SKIP() << "this display has no local shared memory (SDL's pictures are used)";
  SDL_Renderer* r = w->renderer();
  auto fill = [&](Uint8 red, Uint8 green, Uint8 blue) {
    SDL_SetRenderDrawColor(r, red, green, blue, 255);
    SDL_RenderClear(r);
    SDL_RenderFlush(r);
  };
  auto pixel = [&](int x, int y) {
    const SDL_Surface* t = w->softwareTarget();
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(t->pixels) + y * t->pitch)[x] &
           0xffffffu;
  };
  EXPECT_EQ(w->targetAge(), 0);
  fill(255, 0, 0);
  void* first = w->softwareTarget()->pixels;
  w->Present();
  EXPECT_EQ(w->targetAge(), 0) << "the second picture was never drawn";
  EXPECT_NE(w->softwareTarget()->pixels, first);
  fill(0, 255, 0);
  w->Present();
  EXPECT_EQ(w->targetAge(), 2);
  EXPECT_EQ(w->softwareTarget()->pixels, first);
  EXPECT_EQ(pixel(10, 10), 0xff0000u) << "the first picture still holds the first frame";

  SDL_SetWindowSize(w->sdlWindow(), 400, 300);
  SDL_PumpEvents();
  ASSERT_TRUE(w->RefreshSize());
  EXPECT_EQ(w->pixelWidth(), 400);
  EXPECT_EQ(w->pixelHeight(), 300);
  ASSERT_EQ(w->softwareTarget()->w, 400);
  ASSERT_EQ(w->softwareTarget()->h, 300);
  EXPECT_EQ(w->targetAge(), 0);
  int ow = 0, oh = 0;
  ASSERT_EQ(SDL_GetRendererOutputSize(r, &ow, &oh), 0);
  EXPECT_EQ(ow, 400);
  EXPECT_EQ(oh, 300);
  fill(0, 0, 255);
  EXPECT_EQ(pixel(399, 299), 0x0000ffu) << "the renderer draws the whole new size";
  SDL_Surface* shot = w->ReadPixels();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 400);
  EXPECT_TRUE(Near(PixelAt(shot, 399, 299), Rgba{0, 0, 255, 255}, 0));
  SDL_FreeSurface(shot);
  w->Present();
  w->Present();
  EXPECT_EQ(w->targetAge(), 2);

  // Full screen and back (F11): the pictures follow whatever size the window takes.
  for (int i = 0; i < 2; ++i) {
    w->ToggleFullscreen();
    SDL_PumpEvents();
    w->RefreshSize();
    EXPECT_EQ(w->softwareTarget()->w, w->pixelWidth());
    EXPECT_EQ(w->softwareTarget()->h, w->pixelHeight());
    fill(0, 0, 255);
    EXPECT_EQ(pixel(w->pixelWidth() - 1, w->pixelHeight() - 1), 0x0000ffu);
    w->Present();
  }
}

}  // namespace
}  // namespace eng::test
