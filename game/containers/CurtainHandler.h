#pragma once
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "game/common/Locks.h"

namespace game {

enum class curtainState { open = 0, close = 1 };

}  // namespace game

template <>
struct eng::EnumNames<game::curtainState> {
  static constexpr const char* names[] = {"open", "close"};
};

namespace game {

/// A curtain drawn open and shut by a tap, through two animation clips on its picture. While shut,
/// what lies on the areas behind it cannot be dragged and nothing can be dropped there (the areas
/// may also be hidden). The scene gives the picture the scale of the open curtain; the closed
/// curtain has scale 1. Every curtain starts shut, silently.
class CurtainHandler : public eng::Behaviour {
  ENG_COMPONENT(CurtainHandler)
 public:
  using Clip = eng::AssetRef<eng::AudioClip>;
  /// Seconds between the opening and the release of what lies behind.
  static constexpr float kUnlockDelay = 0.1f;

  std::vector<eng::Ref<eng::Collider2D>> arrayOfAreaUnderConsidration;
  bool isToHideAlsoWhenClosed = false;
  bool isWorkingIndependently = true;
  eng::Ref<eng::SceneObject> CurtainObject;
  bool isColliderBased = false;
  eng::AssetRef<eng::AnimationClip> OpenClip;
  eng::AssetRef<eng::AnimationClip> CloseClip;
  Clip openingSound;
  Clip closingSound;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  curtainState CurrentState() const { return currentState; }
  /// Stores the state, then closes or opens (the same state again runs it again).
  void CurrentState(curtainState state);
  /// The opening sound and clip; what lies behind is freed 0.1 s later.
  void OpenTheLocker();
  /// The closing sound (not the silent first time) and clip; what lies behind is locked at once.
  void CloseTheLocker();
  void LockObjects();
  void UnlockObjects();

  void OnTouchBegin(eng::Vec3 screenPosition);
  void OnTouchEnded();

  eng::Bounds openBounds() const { return openStateBound; }
  eng::Bounds closedBounds() const { return closeStateBound; }

 private:
  void SetContentsFree(bool free);
  void PlayOnCurtain(const eng::AssetRef<eng::AnimationClip>& clip);

  curtainState currentState = curtainState::close;
  eng::Bounds openStateBound;
  eng::Bounds closeStateBound;
  bool isfirst = false;
  bool heldTouch_ = false;
  LockHolder touchLock_{this, "curtain"};  // the locks this curtain takes for a touch
};

}  // namespace game
