/*
 * Checks the UI from layout through drawing to touch. A canvas turns reference units into screen
 * pixels, rects place elements within it, images draw and catch touches, and buttons turn a press
 * and release into clicks. Tests build elements in code, feed touches or mouse events to the
 * engine, step frames so that the UI handles them, then ask the UI system or the draw list what
 * came of it. On the default screen the canvas scale is 1, so element positions and touch points
 * use the same numbers.
 */
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/scene/JsonFieldReader.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITweens.h"
#include "tests/harness/Harness.h"
#include "tests/harness/InputHelpers.h"

namespace eng::test {
namespace {

void ExpectRect(const Bounds& b, Vec2 min, Vec2 max) {
  EXPECT_NEAR(b.min.x, min.x, 1e-3f);
  EXPECT_NEAR(b.min.y, min.y, 1e-3f);
  EXPECT_NEAR(b.max.x, max.x, 1e-3f);
  EXPECT_NEAR(b.max.y, max.y, 1e-3f);
}

class UITest : public EngineTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, since making the canvas object needs the running engine.
    EngineTest::SetUp();
    canvasObject = Make("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();  // 1920 x 1080 reference on a 1920 x 1080 screen
  }
  /// An element whose bottom-left corner is `min` (reference units, canvas bottom-left anchored).
  SceneObject* Element(const std::string& name, Vec2 min, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject* o = Make(name, {}, parent ? parent : canvasObject);
    auto* r = o->AddComponent<UIRect>();
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 0};
    r->anchoredPosition = min;
    r->size = size;
    // The image is what a touch hits and what a button tints, so an element without one could not
    // serve as a button here.
    o->AddComponent<UIImage>();
    return o;
  }
  UIButton* Button(const std::string& name, Vec2 min, Vec2 size, int* clicks) {
    auto* b = Element(name, min, size)->AddComponent<UIButton>();
    // The lambda keeps a copy of the pointer, so the counter must live as long as the button can
    // still be clicked.
    b->onClick.Add([clicks] { ++*clicks; });
    return b;
  }
  // Press and release get a frame each, so the UI handles the press before the release arrives.
  void Tap(Vec2 p) {
    TouchDown(E(), p);
    Frames(1);
    TouchUp(E(), p);
    Frames(1);
  }
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(UITest, ClickFiresOnReleaseOverThePressedButton) {
  int clicks = 0;
  UIButton* b = Button("Play", {100, 100}, {200, 100}, &clicks);
  TouchDown(E(), {150, 150});
  Frames(1);
  EXPECT_EQ(clicks, 0);
  // The press alone sets the pressed button and the tint but does not count as a click. Both must
  // be undone by the release below.
  EXPECT_EQ(E().ui().pressedButton(), b);
  EXPECT_EQ(b->image()->tint, b->pressedColor);
  TouchMove(E(), {290, 190});  // still on it
  Frames(1);
  TouchUp(E(), {290, 190});
  Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(E().ui().pressedButton(), nullptr);
  EXPECT_EQ(b->image()->tint, b->normalColor);
  // Two idle frames show that one release gives one click and is not handled again.
  Frames(2);
  EXPECT_EQ(clicks, 1);
}

struct PressCase {
  // Used as part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  Vec2 press, release;
  bool interactable;
  bool cancel;
  int clicksA, clicksB;
};

class UIPressTest : public UITest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(UIPressTest, OnlyAReleaseOverTheSameInteractableButtonClicks) {
  const PressCase& c = GetParam();
  int a = 0, b = 0;
  // A spans x 0 to 100 and B 200 to 300, so the points in the table fall clearly on one of them or
  // on neither.
  Button("A", {0, 0}, {100, 100}, &a)->interactable = c.interactable;
  Button("B", {200, 0}, {100, 100}, &b);
  TouchDown(E(), c.press);
  Frames(1);
  // The pointer is seen at the release point for one frame before the touch ends, so a drag is
  // tested and not a jump.
  TouchMove(E(), c.release);
  Frames(1);
  if (c.cancel) {
    // A cancel ends the touch without a release, so there is no click even though the pointer is
    // still over A.
    TouchCancel(E());
  } else {
    TouchUp(E(), c.release);
  }
  Frames(2);
  EXPECT_EQ(a, c.clicksA);
  EXPECT_EQ(b, c.clicksB);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UIPressTest,
    ::testing::Values(PressCase{"SameButton", {50, 50}, {60, 60}, true, false, 1, 0},
                      PressCase{"PressAReleaseB", {50, 50}, {250, 50}, true, false, 0, 0},
                      PressCase{"PressBReleaseA", {250, 50}, {50, 50}, true, false, 0, 0},
                      PressCase{"ReleasedOutside", {50, 50}, {900, 900}, true, false, 0, 0},
                      PressCase{"PressedOutsideReleasedOnA", {900, 900}, {50, 50}, true, false, 0, 0},
                      PressCase{"NotInteractable", {50, 50}, {50, 50}, false, false, 0, 0},
                      PressCase{"Cancelled", {50, 50}, {50, 50}, true, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UITest, MouseClicksLikeATouch) {
  int clicks = 0;
  Button("A", {0, 0}, {100, 100}, &clicks);
  MouseDown(E(), {10, 10});
  MouseUp(E(), {10, 10});  // in one frame: press this frame, release the next
  // A single frame would handle only the press, and the click comes with the release in the
  // second.
  Frames(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, TopmostInHierarchyTakesTheTouchAndCanvasOrderComesFirst) {
  int low = 0, high = 0;
  Button("Low", {0, 0}, {100, 100}, &low);
  UIButton* top = Button("High", {50, 50}, {100, 100}, &high);
  // The buttons overlap from 50 to 100 on both axes, so this point lies in both, and the one made
  // later under the same parent takes the touch.
  Tap({75, 75});
  EXPECT_EQ(high, 1);
  EXPECT_EQ(low, 0);

  top->image()->raycastTarget = false;  // seen, but lets touches through
  Tap({75, 75});
  EXPECT_EQ(low, 1);

  // A later canvas with a lower sorting order lies underneath.
  Canvas* under = Make("Under")->AddComponent<Canvas>();
  under->sortingOrder = -1;
  SceneObject* cover = Make("Cover", {}, under->gameObject());
  cover->AddComponent<UIImage>();  // no rect: fills the canvas
  Tap({75, 75});
  EXPECT_EQ(low, 2);
  // Outside both buttons the touch falls through the upper canvas to the cover, which fills the
  // lower one.
  EXPECT_EQ(E().ui().HitTest({1000, 1000}), cover);
  under->sortingOrder = 1;
  // No frame has run since the order changed: HitTest works from the current values, not from an
  // order stored in the last frame.
  EXPECT_EQ(E().ui().HitTest({75, 75}), cover);
}

TEST_F(UITest, PointerOverUIFollowsTouchTakingElements) {
  SceneObject* panel = Element("Panel", {100, 100}, {100, 100});
  // Moves the held touch and steps a frame before asking. Each call below uses a slightly
  // different point, so there is a real move every time.
  auto over = [&](Vec2 p) {
    TouchMove(E(), p);
    Frames(1);
    return E().ui().IsPointerOverUI();
  };
  TouchDown(E(), {0, 0});
  Frames(1);
  EXPECT_FALSE(E().ui().IsPointerOverUI());
  EXPECT_TRUE(over({150, 150}));
  EXPECT_FALSE(over({250, 150}));
  // One by one, the image's flag, the object's active state and the canvas's enabled state must
  // each be enough to let the pointer through, and turning them on again must bring the panel
  // back.
  panel->GetComponent<UIImage>()->raycastTarget = false;
  EXPECT_FALSE(over({150, 151}));
  panel->GetComponent<UIImage>()->raycastTarget = true;
  panel->SetActive(false);
  EXPECT_FALSE(over({150, 152}));
  panel->SetActive(true);
  canvas->SetEnabled(false);
  EXPECT_FALSE(over({150, 153}));
  canvas->SetEnabled(true);
  EXPECT_TRUE(over({150, 154}));
}

TEST_F(UITest, PressingAButtonSelectsItAndATapOutsideClearsIt) {
  int clicks = 0;
  UIButton* b = Button("A", {0, 0}, {100, 100}, &clicks);
  Tap({50, 50});
  // The selection outlasts the release, unlike the pressed button, and stays until a press lands
  // elsewhere or the object is destroyed.
  EXPECT_EQ(E().ui().selected(), b->gameObject());
  Tap({51, 50});  // pressing it again keeps it
  EXPECT_EQ(E().ui().selected(), b->gameObject());
  TouchDown(E(), {800, 800});
  Frames(1);  // cleared in the frame of the press, before behaviours run
  EXPECT_EQ(E().ui().selected(), nullptr);
  TouchUp(E(), {800, 800});
  Frames(1);

  Tap({50, 50});
  E().Destroy(b->gameObject());
  Frames(1);
  EXPECT_EQ(E().ui().selected(), nullptr);  // a destroyed selection reads as none
}

TEST_F(UITest, FillAmountTrimsTheQuadAndItsTextureFromTheRight) {
  SceneObject* bar = Element("Bar", {100, 200}, {400, 50});
  auto* img = bar->GetComponent<UIImage>();
  img->color = {1, 0, 0, 1};
  img->fillAmount = 0.25f;
  Frames(1);
  const DrawList& list = E().render().BuildDrawList();
  ASSERT_EQ(list.size(), 1u);
  const DrawItem& q = list[0];
  EXPECT_TRUE(q.screenSpace);
  EXPECT_EQ(q.source, img);
  EXPECT_EQ(q.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(q.corners[0], Vec2(100, 200));
  // A quarter of 400 units is 100, so the right edge moves from 500 to 200 while the left edge
  // stays at 100.
  EXPECT_EQ(q.corners[2], Vec2(200, 250));
  // Corners run from bottom left to bottom right, top right and top left, and v grows downwards.
  // The bottom right therefore has v = 1, and its u is cut to 0.25 so that the texture is trimmed
  // and not squeezed.
  EXPECT_EQ(q.uv[1], Vec2(0.25f, 1));
  EXPECT_EQ(q.uv[3], Vec2(0, 0));

  // An empty bar adds no item to the list at all, not a quad of zero width; values below 0 count
  // as 0.
  for (float f : {0.0f, -1.0f}) {
    img->fillAmount = f;
    EXPECT_EQ(E().render().BuildDrawList().size(), 0u) << f;
  }
  img->fillAmount = 7;  // clamped to full
  EXPECT_EQ(E().render().BuildDrawList()[0].corners[1], Vec2(500, 200));
}

TEST_F(UITest, ImagesDrawInHierarchyOrderAndButtonsTintTheirImage) {
  int clicks = 0;
  SceneObject* back = Element("Back", {0, 0}, {10, 10});
  UIButton* b = Button("Front", {0, 0}, {10, 10}, &clicks);
  b->interactable = false;
  // Made last but placed under Back, so it must draw straight after its parent and before Front:
  // the order follows the tree, not the time of creation.
  SceneObject* child = Element("Child", {1, 1}, {2, 2}, back);
  Frames(1);
  const DrawList& list = E().render().BuildDrawList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].source, back->GetComponent<UIImage>());
  EXPECT_EQ(list[1].source, child->GetComponent<UIImage>());
  EXPECT_EQ(list[2].source, b->image());
  // A button that is not interactable shows its disabled colour without having been touched.
  EXPECT_EQ(list[2].color, b->disabledColor);
  EXPECT_EQ(list[1].corners[0], Vec2(1, 1));  // laid out inside its parent
}

// Images of classes derived from UIImage (naming themselves or not) are images; an object shows
// its first image only, and one being destroyed gives way to the next.
class BadgeImage : public UIImage {
  ENG_COMPONENT(BadgeImage)
};
class PlainDerivedImage : public UIImage {};

TEST_F(UITest, DerivedImagesCountAndAnObjectShowsItsFirstImage) {
  SceneObject* a = Make("A", {}, canvasObject);
  auto* badge = a->AddComponent<BadgeImage>();
  SceneObject* b = Make("B", {}, canvasObject);
  auto* derived = b->AddComponent<PlainDerivedImage>();
  // A second image on the same object. It must not appear in the list while the first one lives,
  // hence two items and not three.
  auto* second = b->AddComponent<UIImage>();
  Frames(1);
  const DrawList& list = E().render().BuildDrawList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].source, badge);
  EXPECT_EQ(list[1].source, derived);
  E().Destroy(derived);
  // No frame runs between Destroy and this build, so a component marked for destruction must be
  // passed over at once, and the object's next image takes its place.
  const DrawList& after = E().render().BuildDrawList();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1].source, second);
  EXPECT_EQ(E().ui().HitTest({10, 10}), b);
}

struct ScaleCase {
  // Screen size in pixels. With a reference of 1920 x 1080, a 2400 x 1080 screen gives 1080 / 1080
  // = 1 when matched by height and 2400 / 1920 = 1.25 when matched by width.
  int w, h;
  Vec2 reference;
  CanvasMatch match;
  float scale;
};

class CanvasScaleTest : public UITest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ScaleFactorAndCornerLayout) {
  const ScaleCase& c = GetParam();
  E().SetScreenSize(c.w, c.h);
  canvas->referenceResolution = c.reference;
  canvas->match = c.match;
  EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);

  // Pinned 10 units in from the top-right corner, 100 x 50 units.
  SceneObject* o = Make("Corner", {}, canvasObject);
  auto* r = o->AddComponent<UIRect>();
  r->anchorMin = r->anchorMax = r->pivot = {1, 1};
  r->anchoredPosition = {-10, -10};
  r->size = {100, 50};
  // At scale 1.25 on 2400 x 1080 the top right corner is (2387.5, 1067.5), and the element reaches
  // 125 pixels left and 62.5 down from it, to (2262.5, 1005).
  Vec2 top{float(c.w) - 10 * c.scale, float(c.h) - 10 * c.scale};
  ExpectRect(r->screenRect(), top - Vec2{100, 50} * c.scale, top);

  // Stretched over the whole canvas, 20 units smaller each way.
  SceneObject* s = Make("Stretch", {}, canvasObject);
  auto* sr = s->AddComponent<UIRect>();
  sr->anchorMin = {0, 0};
  sr->anchorMax = {1, 1};
  // With the anchors apart, size is added to the span between them instead of being the size
  // itself: -20 leaves a margin of 10 units on each side.
  sr->size = {-20, -20};
  ExpectRect(sr->screenRect(), Vec2{10, 10} * c.scale, Vec2{float(c.w), float(c.h)} - Vec2{10, 10} * c.scale);
}

// The last case has a reference of 0 x 0, which would mean dividing by zero; the canvas must fall
// back to a scale of 1.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest,
                         ::testing::Values(ScaleCase{1920, 1080, {1920, 1080}, CanvasMatch::height, 1},
                                           ScaleCase{960, 540, {1920, 1080}, CanvasMatch::height, 0.5f},
                                           ScaleCase{2400, 1080, {1920, 1080}, CanvasMatch::height, 1},
                                           ScaleCase{2400, 1080, {1920, 1080}, CanvasMatch::width, 1.25f},
                                           ScaleCase{800, 600, {0, 0}, CanvasMatch::height, 1}));

TEST_F(UITest, TextIsLaidOutForTheBackendAtTheCanvasScale) {
  E().SetScreenSize(960, 540);
  SceneObject* label = Element("Label", {100, 100}, {200, 40});
  // Switched off so that the hit test at the end can find nothing but the label.
  label->GetComponent<UIImage>()->SetEnabled(false);
  auto* t = label->AddComponent<UIText>();
  t->text = "Play";
  t->fontSize = 30;
  t->alignment = TextAlignment::middleLeft;
  // No frame has run since the label was made, so it is this call that fills the text list read
  // below.
  E().render().BuildDrawList();
  ASSERT_EQ(E().ui().texts().size(), 1u);
  const UITextItem& item = E().ui().texts()[0];
  EXPECT_EQ(item.text, "Play");
  // The screen is half the reference size: font size 30 becomes 15 pixels, and the rectangle from
  // (100, 100) to (300, 140) becomes (50, 50) to (150, 70).
  EXPECT_FLOAT_EQ(item.pixelSize, 15);
  EXPECT_EQ(item.alignment, TextAlignment::middleLeft);
  ExpectRect(item.rect, {50, 50}, {150, 70});
  EXPECT_EQ(E().ui().HitTest({60, 60}), nullptr);  // labels let touches through by default
}

TEST_F(UITest, FieldsAreSetByName) {
  SceneObject* o = Make("FromFile", {}, canvasObject);
  auto* r = o->AddComponent<UIRect>();
  auto* img = o->AddComponent<UIImage>();
  auto* btn = o->AddComponent<UIButton>();
  auto* txt = o->AddComponent<UIText>();
  SceneProblems problems;
  std::vector<PendingRef> refs;
  // Reads one JSON text into one component. The list of problems is shared by the calls, so a
  // single check afterwards covers all five components.
  auto read = [&](Component& c, const char* json) {
    JsonFieldReader(nlohmann::json::parse(json), SceneProblem{"test.scene", "", o->Path(), ""}, o, problems,
                    refs)
        .Read(c, {});
  };
  // Pairs of numbers are written as arrays, and enum values by name, such as "width" here and
  // "lowerRight" below.
  read(*canvas, R"({"referenceResolution": [800, 600], "match": "width", "sortingOrder": 3})");
  read(*r, R"({"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0, 1], "anchoredPosition": [5, -5],
               "size": [0, 40]})");
  read(*img, R"({"color": [0, 1, 0, 1], "fillAmount": 0.5, "raycastTarget": false})");
  read(*btn, R"({"interactable": false, "pressedColor": [1, 1, 0, 1]})");
  read(*txt, R"({"text": "Hi", "fontSize": 12, "alignment": "lowerRight"})");
  // The message is built only when the assertion fails, so problems[0] exists whenever it is read.
  ASSERT_TRUE(problems.empty()) << problems[0].ToString();
  EXPECT_EQ(canvas->referenceResolution, Vec2(800, 600));
  EXPECT_EQ(canvas->match, CanvasMatch::width);
  EXPECT_EQ(canvas->sortingOrder, 3);
  EXPECT_EQ(r->anchorMin, Vec2(0, 1));
  EXPECT_EQ(r->anchoredPosition, Vec2(5, -5));
  EXPECT_EQ(r->size, Vec2(0, 40));
  EXPECT_FLOAT_EQ(img->fillAmount, 0.5f);
  EXPECT_FALSE(img->raycastTarget);
  EXPECT_FALSE(btn->interactable);
  EXPECT_EQ(btn->pressedColor, (Color{1, 1, 0, 1}));
  EXPECT_EQ(txt->alignment, TextAlignment::lowerRight);
  EXPECT_EQ(txt->fontSize, 12);

  read(*img, R"({"fillAmmount": 1})");
  ASSERT_EQ(problems.size(), 1u);  // a misspelt field is reported, not ignored
}

TEST_F(UITest, LocalScaleScalesTheRectAboutItsPivotAndAnchorMoveTweensThePosition) {
  SceneObject* o = Element("Pulse", {100, 100}, {200, 100});
  auto* r = o->GetComponent<UIRect>();
  r->pivot = {0.5f, 0.5f};  // centre at (100, 100)
  o->SetLocalScale({0.5f, 2, 1});
  // The scale works about the centre: 200 x 0.5 = 100 wide and 100 x 2 = 200 high around (100,
  // 100).
  ExpectRect(r->screenRect(), {50, 0}, {150, 200});
  // The scaled rectangle is also what takes the touch.
  auto* b = o->AddComponent<UIButton>();
  int clicks = 0;
  b->onClick.Add([&clicks] { ++clicks; });
  // Inside the scaled rectangle only, since the unscaled one ends at y = 150. Together with the
  // next tap this shows that touches follow the scale in both directions.
  Tap({60, 190});
  Tap({180, 100});  // inside the unscaled rectangle only
  EXPECT_EQ(clicks, 1);
  o->SetLocalScale({1, 1, 1});
  UITweens::AnchorMove(r, {300, 100}, 1.0f).SetEase(Ease::Linear);
  Seconds(0.5f);
  // Halfway from 100 to 300. The tolerance of 2 units is less than the 3.3 that the tween covers
  // in one frame.
  EXPECT_NEAR(r->anchoredPosition.x, 200, 2.0f);
  // Goes a little past the 1 s duration, after which the position must be exact and the rect,
  // which is the tween's target, must have no tween left.
  Seconds(0.6f);
  EXPECT_EQ(r->anchoredPosition, Vec2(300, 100));
  EXPECT_EQ(Tweens::Count(r), 0);
}

}  // namespace
}  // namespace eng::test
