#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/minigames/RepairGame.h"

namespace game {

class LockerObject;

/// The cupboard's broken handle: a tap on the start marker opens the panel, where the broken
/// handle blinks; a tap on it takes it off and the glue gun pulses; the gun dragged to the door
/// glues (two blobs fade in) and parks; then the new handle pulses and, dragged to the door,
/// settles in place. The panel closes, the broken handle on the cupboard is replaced by the new
/// one and the cupboard opens on a tap from then on. While it runs it also keeps popups out.
class RepairHandleMiniGame : public RepairGame {
  ENG_COMPONENT(RepairHandleMiniGame)
 public:
  static constexpr Zone kTargetZone{-1.7f, -0.64f, -1.54f, 0.68f};
  static constexpr eng::Vec3 kGluingSpot{-1.93f, -0.19f, 0};
  static constexpr eng::Vec3 kGunParking{4.92f, -1.97f, 0};
  static constexpr eng::Vec3 kHandleSpot{-1.15f, 0.02f, 0};
  static constexpr float kBlinkSeconds = 0.2f;
  static constexpr float kPulseScale = 1.1f;

  eng::Ref<eng::SceneObject> Circle;
  eng::Ref<eng::SceneObject> MainObject;
  eng::Ref<eng::SceneObject> BrokenHandle;
  eng::Ref<eng::SceneObject> GlueGun;
  eng::Ref<eng::SceneObject> GlueUp;
  eng::Ref<eng::SceneObject> GlueDown;
  eng::Ref<eng::SceneObject> NewHandle;
  eng::Ref<eng::SceneObject> OutSideBrokenHandle;
  eng::Ref<LockerObject> LO;
  bool GameStarted = false;
  bool gunPressed = false;
  bool gunFixed = false;
  bool HandleFixed = false;
  bool HandlePressed = false;
  eng::Vec3 startPos{0, 0, 0};
  /// The new handle drawn on the cupboard once the repair is done (optional).
  eng::Ref<eng::SceneObject> OutSideNewHandle;
  /// Played while the gun glues (optional).
  eng::AssetRef<eng::AudioClip> GlueSound;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  bool Running() const override { return GameStarted; }
  /// The broken handle has been taken off (the gun's step has begun).
  bool brokenHandleTaken() const { return brokenTaken_; }

 protected:
  void ResetFlags() override;
  eng::SceneObject* marker() const override { return Circle.get(); }
  eng::SceneObject* panel() const override { return MainObject.get(); }

 private:
  void Starting() override;
  void TakeBrokenHandle();
  void Gluing();
  void Ending();

  bool brokenTaken_ = false;
};

}  // namespace game
