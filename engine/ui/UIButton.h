#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/UIImage.h"

namespace eng {

/// A pressable UI element. It is pressed through a touch-taking image on its object or below it;
/// a click fires when the press is released over the same button (a cancelled touch never
/// clicks). Pressing it makes its object the UI's selected element.
class UIButton : public Component {
  ENG_COMPONENT(UIButton)
 public:
  Event<> onClick;
  bool interactable = true;
  /// The image that shows the button's state; empty uses the image on the button's own object.
  Ref<UIImage> targetImage;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  UIButton();
  UIButton(const UIButton& o);
  ~UIButton() override;
  /// Every button that exists, templates and inactive ones included (creation order), so the UI
  /// tints them each frame without walking the whole scene.
  static const std::vector<UIButton*>& Instances();

  void Fields(FieldVisitor& v) override;
  /// The image that shows the state: targetImage, else the image on this object (may be null).
  UIImage* image() const;
};

}  // namespace eng
