// The UI as the SDL renderer draws it into an offscreen surface: labels in their colour, place
// and alignment, the text image cache, and images cut by their fill amount.
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "platform/sdl/DrawListRenderer.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/Window.h"
#include "tests/harness/Harness.h"
#include "tests/platform/PlatformTestUtil.h"

namespace eng::test {
namespace {

// The canvas's reference matches the screen, so one reference unit is one pixel.
constexpr int kW = 200, kH = 100;

const Rgba kBlack{0, 0, 0, 255}, kGreen{0, 255, 0, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

/// Pixels where text of pure green shows (antialiased edges included), as a box in SDL rows.
struct Box {
  int count = 0;
  int minX = kW, maxX = -1, minY = kH, maxY = -1;
  int centreX2() const { return minX + maxX; }  // twice the centre, to stay in whole pixels
  int centreY2() const { return minY + maxY; }
};

class UIDrawTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    E().SetScreenSize(kW, kH);
    SceneObject* cam = Make("Camera", {0, 0, -10});
    cam->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    canvasObject = Make("Canvas");
    canvasObject->AddComponent<Canvas>()->referenceResolution = {kW, kH};
    window = sdl::Window::CreateOffscreen(kW, kH);
    ASSERT_NE(window, nullptr);
    textures = std::make_unique<sdl::TextureCache>(window->renderer(), assets.path());
    renderer = std::make_unique<sdl::DrawListRenderer>(window->renderer(), *textures);
    renderer->SetSoftwareTarget(window->softwareTarget());
    UseFont(PLAYHOUSE_FONT_FILE);
  }
  void TearDown() override {
    if (frame) SDL_FreeSurface(frame);
    renderer.reset();
    text.reset();
    textures.reset();
    window.reset();
    EngineTest::TearDown();
  }
  void UseFont(const std::string& file) {
    text = std::make_unique<sdl::TextCache>(window->renderer(), file);
    renderer->SetTextCache(text.get());
  }

  /// An element with its bottom-left corner at `min` (pixels from the screen's bottom-left).
  SceneObject* Element(const std::string& name, Vec2 min, Vec2 size) {
    SceneObject* o = Make(name, {}, canvasObject);
    auto* r = o->AddComponent<UIRect>();
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 0};
    r->anchoredPosition = min;
    r->size = size;
    return o;
  }
  UIText* Label(const std::string& s, Vec2 min, Vec2 size, TextAlignment align, int fontSize = 30) {
    auto* t = Element("Label " + s, min, size)->AddComponent<UIText>();
    t->text = s;
    t->fontSize = fontSize;
    t->color = {0, 1, 0, 1};
    t->alignment = align;
    return t;
  }
  UIImage* Image(Vec2 min, Vec2 size, Color color) {
    auto* img = Element("Image", min, size)->AddComponent<UIImage>();
    img->color = color;
    return img;
  }

  /// A 4 x 1 texture, left half red and right half blue, over a 160 x 60 element at (20, 20).
  UIImage* HalvesImage() {
    WriteHalvesPngTo(assets / "halves.png");
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "test/halves";
    sprite->texture = "halves.png";
    UIImage* img = Image({20, 20}, {160, 60}, Color::White());
    img->sprite = AssetRef<Sprite>(sprite, sprite->name);
    return img;
  }

  void Draw() {
    Frames(1);
    renderer->Draw(E().render().BuildDrawList(), kW, kH, E().ui().texts());
    if (frame) SDL_FreeSurface(frame);
    frame = window->ReadPixels();
    ASSERT_NE(frame, nullptr);
  }
  /// The colour at a screen point (origin bottom-left, as the UI lays out).
  Rgba At(int x, int y) const { return PixelAt(frame, x, kH - 1 - y); }

  /// Where green shows inside and outside a rectangle given bottom-left origin.
  void GreenAround(Vec2 min, Vec2 max, Box& inside, Box& outside) const {
    for (int row = 0; row < kH; ++row)
      for (int x = 0; x < kW; ++x) {
        const Rgba c = PixelAt(frame, x, row);
        if (c.g < 24 || c.r > 16) continue;
        const int y = kH - 1 - row;
        const bool in = x >= min.x && x < max.x && y >= min.y && y < max.y;
        Box& b = in ? inside : outside;
        ++b.count;
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, row);
        b.maxY = std::max(b.maxY, row);
      }
  }

  TempDir assets;
  SceneObject* canvasObject = nullptr;
  std::unique_ptr<sdl::Window> window;
  std::unique_ptr<sdl::TextureCache> textures;
  std::unique_ptr<sdl::TextCache> text;
  std::unique_ptr<sdl::DrawListRenderer> renderer;
  SDL_Surface* frame = nullptr;
};

TEST_F(UIDrawTest, LabelDrawsInItsColourInsideItsRectangleOverTheUI) {
  Image({0, 0}, {kW, kH}, {0, 0, 1, 1});  // a panel behind, made first
  Label("HH", {40, 20}, {120, 60}, TextAlignment::middleCenter);
  Draw();
  ASSERT_TRUE(text->fontAvailable());
  EXPECT_EQ(renderer->stats().texts, 1u);
  Box inside, outside;
  GreenAround({40, 20}, {160, 80}, inside, outside);
  int solid = 0;  // pixels fully covered by a glyph: the label's exact colour
  for (int row = 0; row < kH; ++row)
    for (int x = 0; x < kW; ++x) solid += Near(PixelAt(frame, x, row), kGreen) ? 1 : 0;
  EXPECT_GT(solid, 100);
  EXPECT_GT(inside.count, solid - 1);
  EXPECT_EQ(outside.count, 0) << "text spilled to x " << outside.minX << ".." << outside.maxX;
  EXPECT_TRUE(Near(At(20, 50), kBlue)) << "the panel shows beside the label: " << Show(At(20, 50));
}

TEST_F(UIDrawTest, ALabelDrawsInItsCanvasOrderSoWhatComesAfterItCoversIt) {
  Image({0, 0}, {kW, kH}, {0, 0, 1, 1});  // a panel behind
  Label("HH", {40, 20}, {120, 60}, TextAlignment::middleCenter);
  Image({0, 0}, {100, kH}, {1, 0, 0, 1});  // a curtain over the label's left part, made after it
  // A canvas above this one (a popup's dimming, a closed curtain) covers the label too.
  SceneObject* top = Make("Top");
  top->AddComponent<Canvas>()->sortingOrder = 5;
  Draw();
  ASSERT_TRUE(text->fontAvailable());
  Box inside, outside;
  GreenAround({100, 20}, {160, 80}, inside, outside);
  EXPECT_GT(inside.count, 0) << "the part not covered shows";
  EXPECT_EQ(outside.count, 0) << "no text over the curtain, at x " << outside.minX << ".." << outside.maxX;
  auto* overlay = Make("Overlay", {}, top);
  auto* r = overlay->AddComponent<UIRect>();
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  r->size = {0, 0};
  overlay->AddComponent<UIImage>()->color = {0.2f, 0.2f, 0.2f, 1};
  Draw();
  Box all, none;
  GreenAround({0, 0}, {kW, kH}, all, none);
  EXPECT_EQ(all.count, 0) << "the canvas above covers the label";
}

TEST_F(UIDrawTest, AlignmentPlacesTheTextInItsRectangle) {
  // A rectangle much bigger than the text so every alignment lands somewhere else.
  const Vec2 min{20, 10}, size{160, 80};
  const int top = kH - static_cast<int>(min.y + size.y),
            bottom = kH - 1 - static_cast<int>(min.y);  // SDL rows
  const int left = static_cast<int>(min.x), right = static_cast<int>(min.x + size.x) - 1;
  enum Side { low, mid, high };
  struct Case {
    TextAlignment align;
    Side h, v;  // v: high is the upper edge
  } cases[] = {
      {TextAlignment::upperLeft, low, high},   {TextAlignment::upperCenter, mid, high},
      {TextAlignment::upperRight, high, high}, {TextAlignment::middleLeft, low, mid},
      {TextAlignment::middleCenter, mid, mid}, {TextAlignment::middleRight, high, mid},
      {TextAlignment::lowerLeft, low, low},    {TextAlignment::lowerCenter, mid, low},
      {TextAlignment::lowerRight, high, low},
  };
  for (const Case& c : cases) {
    UIText* label = Label("HH", min, size, c.align, 24);
    Draw();
    Box in, out;
    GreenAround(min, min + size, in, out);
    const std::string name = EnumNames<TextAlignment>::names[static_cast<int>(c.align)];
    ASSERT_GT(in.count, 50) << name;
    EXPECT_EQ(out.count, 0) << name;
    // Glyphs sit a few pixels in from the line's box (side bearing, space above capitals).
    switch (c.h) {
      case low:
        EXPECT_LE(in.minX - left, 5) << name;
        break;
      case high:
        EXPECT_LE(right - in.maxX, 5) << name;
        break;
      case mid:
        EXPECT_NEAR(in.centreX2(), left + right, 4) << name;
        break;
    }
    switch (c.v) {
      case high:
        EXPECT_LE(in.minY - top, 9) << name;
        break;
      case low:
        EXPECT_LE(bottom - in.maxY, 9) << name;
        break;
      case mid:
        EXPECT_NEAR(in.centreY2(), top + bottom, 4) << name;
        break;
    }
    E().Destroy(label->gameObject());
  }
}

TEST_F(UIDrawTest, LabelFadesWithItsAlpha) {
  UIText* t = Label("HH", {20, 10}, {160, 80}, TextAlignment::middleCenter);
  t->color = {0, 1, 0, 0.5f};
  Draw();
  int brightest = 0;
  for (int row = 0; row < kH; ++row)
    for (int x = 0; x < kW; ++x) brightest = std::max(brightest, PixelAt(frame, x, row).g);
  EXPECT_NEAR(brightest, 128, 4);
  t->color.a = 0;
  Draw();
  EXPECT_EQ(renderer->stats().texts, 0u);
}

TEST_F(UIDrawTest, TextImagesAreCachedPerStringSizeAndColourAndUnusedOnesGo) {
  UIText* t = Label("One", {20, 10}, {160, 80}, TextAlignment::middleCenter);
  Draw();
  Draw();
  EXPECT_EQ(text->size(), 1u) << "an unchanged label is not rendered again";
  t->color.a = 0.4f;  // a fade reuses the image
  Draw();
  EXPECT_EQ(text->size(), 1u);
  struct Change {
    const char* what;
    void (*apply)(UIText&);
  } changes[] = {
      {"colour",
       [](UIText& l) {
         l.color = {1, 0, 0, 1};
       }},
      {"size", [](UIText& l) { l.fontSize = 20; }},
      {"string", [](UIText& l) { l.text = "Two"; }},
  };
  size_t expected = 1;
  for (const Change& c : changes) {
    c.apply(*t);
    Draw();
    EXPECT_EQ(text->size(), ++expected) << c.what << " makes a new image";
  }
  // Images not drawn for a while go; the one on screen stays and still draws.
  for (uint64_t i = 0; i < sdl::TextCache::kKeepFrames; ++i) Draw();
  EXPECT_EQ(text->size(), 1u);
  EXPECT_EQ(renderer->stats().texts, 1u);
  t->gameObject()->SetActive(false);
  for (uint64_t i = 0; i <= sdl::TextCache::kKeepFrames; ++i) Draw();
  EXPECT_EQ(text->size(), 0u);
}

TEST_F(UIDrawTest, TooManyImagesDropTheOldestButNeverThisFramesOnes) {
  UIText* t = Label("x", {20, 10}, {160, 80}, TextAlignment::middleCenter, 10);
  const size_t n = sdl::TextCache::kMaxEntries + 20;
  for (size_t i = 0; i < n; ++i) {
    t->text = std::to_string(i);
    Draw();
    ASSERT_LE(text->size(), sdl::TextCache::kMaxEntries + 1);
  }
  // The latest frame's image survives the trimming and is what shows.
  EXPECT_EQ(renderer->stats().texts, 1u);
  Box in, out;
  GreenAround({20, 10}, {180, 90}, in, out);
  EXPECT_GT(in.count, 10);
}

TEST_F(UIDrawTest, MissingFontSaysSoOnceAndDrawsNoText) {
  UseFont((assets / "no-such-font.ttf"));
  Image({0, 0}, {50, 50}, {0, 0, 1, 1});
  Label("HH", {20, 10}, {160, 80}, TextAlignment::middleCenter);
  Label("Other", {20, 10}, {160, 80}, TextAlignment::upperLeft);
  Draw();
  Draw();
  EXPECT_FALSE(text->fontAvailable());
  EXPECT_EQ(renderer->stats().texts, 0u);
  EXPECT_TRUE(Near(At(10, 10), kBlue)) << "the rest of the frame still draws";
  int lines = 0;
  for (const auto& l : Log::Lines()) lines += l.text.find("no-such-font.ttf") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

TEST_F(UIDrawTest, FillAmountTrimsTheImageFromTheRight) {
  UIImage* img = HalvesImage();
  // Sample points as fractions of the width; a trimmed image keeps its left part as it was
  // (a squeezed one would show blue at 0.3 with fill 0.5). Points keep off the texture's
  // red-blue seam, where filtering mixes the two.
  struct Case {
    float fill;
    Rgba at10, at30, at70, at90;
  } cases[] = {
      {1.0f, kRed, kRed, kBlue, kBlue},
      {0.5f, kRed, kRed, kBlack, kBlack},
      {0.25f, kRed, kBlack, kBlack, kBlack},
      {0.0f, kBlack, kBlack, kBlack, kBlack},
  };
  for (const Case& c : cases) {
    img->fillAmount = c.fill;
    Draw();
    const std::pair<float, Rgba> points[] = {{0.1f, c.at10}, {0.3f, c.at30}, {0.7f, c.at70}, {0.9f, c.at90}};
    for (const auto& [f, want] : points) {
      const Rgba got = At(20 + static_cast<int>(160 * f), 50);
      EXPECT_TRUE(Near(got, want, 8)) << "fill " << c.fill << " at " << f << ": " << Show(got);
    }
  }
}

// An image slid off the screen (a curtain's drape waiting beside it) keeps its resized copy
// however long it waits, and draws from it the frame it slides back.
TEST_F(UIDrawTest, AnImageWaitingOffTheScreenKeepsItsCopyForWhenItComesBack) {
  UIImage* img = HalvesImage();
  for (int i = 0; i < 3; ++i) Draw();
  ASSERT_EQ(renderer->stats().stretched, 0u);
  ASSERT_EQ(textures->resizedCount(), 1u);
  auto* rect = img->gameObject()->GetComponent<UIRect>();
  rect->anchoredPosition = {kW + 10, 20};  // wholly beside the screen
  for (int i = 0; i < 300; ++i) Draw();    // five seconds: copies not asked for go after two
  EXPECT_TRUE(Near(At(100, 50), kBlack)) << Show(At(100, 50));
  EXPECT_EQ(textures->resizedCount(), 1u) << "the copy of the image beside the screen went";
  rect->anchoredPosition = {20, 20};
  Draw();
  EXPECT_EQ(renderer->stats().stretched, 0u) << "back on the screen: drawn from its copy at once";
  EXPECT_TRUE(Near(At(40, 50), kRed, 8)) << Show(At(40, 50));
  EXPECT_TRUE(Near(At(160, 50), kBlue, 8)) << Show(At(160, 50));
}

}  // namespace
}  // namespace eng::test
