#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Current.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UIText.h"

namespace eng {

class World;
class Component;
class SceneObject;
class Canvas;
class UIButton;
class UIImage;

/// A label laid out for the backend to draw in its canvas's order with the images: after the first
/// `screenItemsBefore` screen-space items of the frame's draw list and before the rest.
struct UITextItem {
  std::string text;
  /// Screen pixels, origin bottom-left.
  Bounds rect;
  /// Line height in screen pixels (fontSize times the canvas scale).
  float pixelSize = 0;
  Color color = Color::White();
  TextAlignment alignment = TextAlignment::middleCenter;
  /// Valid only until the next frame step: read it, never keep it.
  const UIText* source = nullptr;
  /// Screen-space items of the draw list that draw under this label (the images before it in the
  /// canvases' order); the items after them draw over it.
  size_t screenItemsBefore = 0;
};

/// Runs the screen-space UI: hit tests, button press and click, selection, and the UI's part of
/// the draw list. Elements stack in hierarchy order under each canvas (later draws on top and
/// wins a touch); canvases stack by sortingOrder, then hierarchy order. A canvas below another
/// canvas is just a group of the outer one.
/// One live instance at a time, reached below the top-level engine through Current().
class UISystem : public CurrentSlot<UISystem> {
 public:
  explicit UISystem(World& world) : world_(world) {}
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;
  /// Frame step 2: pointer over UI, button press and click, selection.
  void ProcessEvents();
  /// True when the pointer (first touch) is over an interactive UI element this frame.
  bool IsPointerOverUI() const;
  /// The UI's currently selected element, or nullptr.
  SceneObject* selected() const;
  /// Makes `object` (or nothing) the selected element.
  void SetSelected(SceneObject* object);
  /// The touch-taking element on top at `screenPx` (an image or label's object), or nullptr.
  SceneObject* HitTest(Vec2 screenPx);
  /// The button being held down, or nullptr.
  UIButton* pressedButton() const;
  /// Adds the UI to the frame's draw list (once; a canvas calls it when it is enabled).
  void EnsureContributor();
  /// The labels of the last draw list, in draw order.
  const std::vector<UITextItem>& texts() const { return texts_; }

 private:
  struct Element {
    SceneObject* object;
    UIImage* image;
    UIText* text;
    Bounds rect;
    float scale;
  };
  /// Every active element under an active canvas, bottom to top.
  void Collect();
  void Walk(SceneObject* o, const Bounds& parent, float scale);
  /// Which of the UI classes (kRect, kCanvas, kImage, kText bits) a component is; known per
  /// class after the first one seen, so the walk type-tests only the UI components themselves.
  uint8_t KindOf(const Component* c);
  void Emit(class DrawList& list);
  UIButton* ButtonOf(SceneObject* o) const;
  void UpdateTints();

  World& world_;
  bool contributing_ = false;
  std::vector<Element> elements_;
  std::unordered_map<const char*, uint8_t> kinds_;  // by TypeName
  std::vector<UITextItem> texts_;
  Ref<SceneObject> selected_;
  Ref<UIButton> pressed_;
  bool pressedOver_ = false;
  bool over_ = false;
};

}  // namespace eng
