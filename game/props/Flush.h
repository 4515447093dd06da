#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "game/common/Locks.h"

namespace eng {
class BoxCollider2D;
}

namespace game {

/// A toilet's flush: a tap on its box shows the swirling water, plays the flush sound and, for
/// two seconds, takes no second tap. The tap holds the view and the drag lock until the finger
/// lifts (nothing is picked up on it); only a touch this flush took gives them back.
class Flush : public eng::Behaviour {
  ENG_COMPONENT(Flush)
 public:
  /// Seconds the water swirls.
  static constexpr float kFlushSeconds = 2.0f;

  eng::Ref<eng::SceneObject> waterLayer;
  /// Listens to the touches itself (clear: something else drives it).
  bool isWorkingIndependently = true;
  eng::AssetRef<eng::AudioClip> FlushSound;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnTouchBegin(eng::Vec3 screen);
  void OnTouchEnded();
  void stopWater();
  bool canTap() const { return canTap_; }

 private:
  void Subscribe(bool on);

  eng::Ref<eng::BoxCollider2D> myCollider;
  bool canTap_ = true;
  bool subscribed_ = false;
  LockHolder touchLock_{this, "flush"};  // the view and the drag lock of the flushing touch
};

}  // namespace game
