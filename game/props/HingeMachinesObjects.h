#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "game/common/Locks.h"

namespace game {

/// A handle the finger steers (a desk lamp's head on its jointed arm): pressed through the touch
/// selector (its ActionHandler), it moves its arm's target `IK_CCD` with the finger, keeping the
/// distance it had at the press, and turns to face `focusPoint` if one is set. The view holds still
/// while it is steered.
class HingeMachinesObjects : public eng::Behaviour {
  ENG_COMPONENT(HingeMachinesObjects)
 public:
  /// The object the finger moves: the target of the arm that carries this handle.
  eng::Ref<eng::SceneObject> IK_CCD;
  /// Optional: the handle turns to face it while it is steered.
  eng::Ref<eng::SceneObject> focusPoint;
  /// Played once when the handle is taken (optional).
  eng::AssetRef<eng::AudioClip> pressSound;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDisable() override;

  void Pressed();
  void Dragged();
  void Released();

  bool steering() const { return holdingView_; }

 private:
  eng::Vec3 offset{0, 0, 0};
  eng::Vec3 curScreenPoint{0, 0, 0};
  eng::Vec3 curPosition{0, 0, 0};
  bool holdingView_ = false;
  LockHolder viewLock_{this, "lamp arm"};  // the view, held while the handle is steered
};

}  // namespace game
