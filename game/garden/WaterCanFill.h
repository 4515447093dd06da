#pragma once
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/garden/WaterCan.h"

namespace game {

/// The garden's water tap. A tap on its handle turns it on or off. While it runs, the can that
/// stands under it (on the spot CheckChildOf) fills; water that misses the can (nothing under the
/// tap, or the can is full) grows a puddle, which dries up again while the tap is off. The stream
/// (the handle's first child) reaches the ground when nothing stands under the tap.
class WaterCanFill : public eng::Behaviour {
  ENG_COMPONENT(WaterCanFill)
 public:
  /// Puddle growth and drying per second (scale x and y).
  static constexpr float kPuddlePerSecond = 0.1f;
  static constexpr float kPuddleFull = 1.0f;

  eng::Ref<eng::SceneObject> WaterCan;
  eng::Ref<eng::SceneObject> CheckChildOf;
  eng::Ref<eng::SceneObject> TapToPress;
  eng::AssetRef<eng::AnimationClip> TapOn;
  eng::AssetRef<eng::AnimationClip> TapOff;
  eng::Ref<eng::SceneObject> GroundSplash;
  eng::AssetRef<eng::AudioClip> TapClick;
  /// The water's stream, hanging from the spout, so that it falls straight down whatever the
  /// handle does; shown while the tap runs. Empty: the handle's first child (which turns with it).
  eng::Ref<eng::SceneObject> Stream;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  /// Its turn in the touch order (game/common/MainScript.h): a tap on the red handle.
  void OnTouchBegin(eng::Vec3 screen);

  bool isOn() const { return isTurned; }
  bool somethingUnderTheTap() const { return hasChild; }
  eng::SceneObject* stream() const { return StreamObject(); }
  game::WaterCan* can() const { return can_.get(); }

 private:
  void Toggle();
  void SetStreamLength(float y);
  eng::SceneObject* StreamObject() const;

  bool hasChild = false;
  eng::Ref<eng::AudioSource> WaterRunning;
  eng::Ref<eng::Camera> myCamera;
  bool isTurned = false;
  eng::Ref<game::WaterCan> can_;
};

}  // namespace game
