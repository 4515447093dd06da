#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "game/common/Locks.h"

namespace eng {
class Camera;
}

namespace game {

/// A gate (a pet's cage door) that slides sideways when its shut or open picture is tapped, with
/// a red light while shut and a green one while open. What lies on the areas behind it is locked
/// as soon as the gate starts to shut and freed only once it has fully opened.
class CellDoorHandler : public eng::Behaviour {
  ENG_COMPONENT(CellDoorHandler)
 public:
  using Clip = eng::AssetRef<eng::AudioClip>;
  /// Local x of the gate when shut and when open, and the seconds of a slide.
  static constexpr float kShutX = 1.55f;
  static constexpr float kOpenX = -1.37f;
  static constexpr float kSlideSeconds = 0.5f;

  eng::Ref<eng::Collider2D> OpenState;
  eng::Ref<eng::Collider2D> CloseState;
  std::vector<eng::Ref<eng::Collider2D>> AreaToEffect;
  eng::Ref<eng::SceneObject> Gate;
  eng::Ref<eng::SceneObject> GreenLight;
  eng::Ref<eng::SceneObject> Redight;
  bool isOpen = false;
  Clip OpenSound;
  Clip CloseSound;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Shuts: locks what lies behind at once, then slides the gate shut and lights the red light.
  void LockCell();
  /// Opens: slides the gate open, then frees what lies behind and lights the green light.
  void UnlockCell();

  void OnTouchBegin(eng::Vec3 screenPosition);
  void OnTouchEnded();

  /// The gate is sliding.
  bool sliding() const { return working; }
  /// The state shown: true once the door is opening or open.
  bool shownOpen() const;

 private:
  void SetContentsFree(bool free);
  /// True when `state`'s picture is shown and its collider's bounds contain `p`.
  static bool Hit(const eng::Collider2D* state, eng::Vec2 p);

  bool working = false;
  eng::Ref<eng::Camera> myCamera;
  bool isFirst = false;
  bool heldTouch_ = false;
  LockHolder touchLock_{this, "cell door"};  // the locks this cell door takes for a touch
};

}  // namespace game
