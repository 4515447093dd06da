#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/Locks.h"
#include "game/containers/LockerObject.h"

namespace game {

/// The oven: once food lies on its baking point and its door is shut, a tap on the oven browns
/// the food for four seconds (an overlay fades in while the door stays shut), then the food shows
/// its baked look and the door opens by itself.
class ForBaking : public eng::Behaviour {
  ENG_COMPONENT(ForBaking)
 public:
  /// Overlay alpha gained per second of baking (a full fade takes 4 s).
  static constexpr float kBrowningPerSecond = 0.25f;

  eng::Ref<eng::SceneObject> OvenPlacingArea;
  eng::AssetRef<eng::Sprite> BakedChicken;
  eng::Ref<LockerObject> ovenDoor;
  eng::Ref<eng::BoxCollider2D> myCollider;
  eng::Ref<eng::SpriteRenderer> Chicken;
  /// Played when a tap starts the baking (the oven's hum); may be empty.
  eng::AssetRef<eng::AudioClip> bakingSound;
  /// A tap on the oven's knobs while there is nothing to bake (empty, door open, already baking):
  /// a short click answers it (optional).
  eng::AssetRef<eng::AudioClip> idleTapSound;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  /// Its turn in the touch order (game/common/MainScript.h): a tap on the ready oven.
  void OnTouchBegin(eng::Vec3 screen);
  void OnTouchEnded();

  /// Food lies in the oven and the door is shut: a tap bakes.
  bool ready() const { return hasChild; }
  bool baking() const { return startBaking; }

 private:
  bool KnobsContain(eng::Vec2 p) const;
  /// The food on the baking point, or nullptr.
  eng::SceneObject* Food() const;
  void FinishBaking();

  bool hasChild = false;
  bool isTapped = false;
  bool startBaking = false;
  LockHolder touchLock_{this, "oven"};  // the locks the tap that starts the browning takes
};

}  // namespace game
