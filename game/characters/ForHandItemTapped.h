#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace eng {
class BoxCollider2D;
}

namespace game {

class Interactable;

/// A picture held in a character's hand that stands for a real object: a touch on the picture
/// brings `ObjectToSwitch` out under the finger and the drag controller lifts it at once, through
/// its one pick-up (the object's pick-up sound, no jump, the drag and camera locks it holds). The
/// touch goes to the picture, not to the character holding it; the picture hides while the real
/// object is out and shows again when the object comes back to the hand it started in.
class ForHandItemTapped : public eng::Behaviour {
  ENG_COMPONENT(ForHandItemTapped)
 public:
  eng::Ref<Interactable> ObjectToSwitch;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  /// The object a touch on this picture lifts, or nullptr (the picture is hidden, a popup or a
  /// mini-game owns the screen, or something is already in the hand).
  Interactable* RealObject() const;
  /// Makes the real object: active at world point `at`, its start recorded where it is (its
  /// reset brings it back to the hand), the picture hidden.
  void BringOut(const eng::Vec3& at);
  bool isTapped() const { return isTapped_; }

 private:
  eng::Ref<eng::BoxCollider2D> myCollider;
  bool isTapped_ = false;  // the real object is out of the picture
};

}  // namespace game
