#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/minigames/RepairGame.h"

namespace game {

class SwitcherObject;

/// A flower for the window's empty box: a tap on the start marker opens the panel and the seed
/// bag pulses; held over the box it tips, sprinkles seeds and goes home; then the watering can
/// pulses and, held over the box, tips and pours (with its own water sound) while a mist rises
/// and the flower grows, then stands up and goes home. The panel closes, the flower stands in the
/// window's box and the window answers taps through its own switch from then on.
class WindowPlantMiniGame : public RepairGame {
  ENG_COMPONENT(WindowPlantMiniGame)
 public:
  static constexpr Zone kTargetZone{-2.59f, -0.74f, -3.42f, -2.01f};
  static constexpr eng::Vec3 kSeedSpot{-2.81f, -1.09f, 0};
  static constexpr float kSeedTilt = -24;
  static constexpr float kSeedAsideTilt = 60;
  static constexpr eng::Vec3 kCanSpot{-0.275f, -1.329f, 0};
  static constexpr float kCanTilt = 50;
  static constexpr float kSeedPulse = 0.8f;
  static constexpr float kCanPulse = 1.1f;
  static constexpr float kSeedPressedScale = 0.7f;
  static constexpr float kSeedingPause = 2.0f;
  static constexpr float kMistDelay = 0.75f;
  static constexpr float kWateringPause = 2.0f;

  eng::Ref<eng::SceneObject> MainObject;
  eng::Ref<eng::SceneObject> SeedBag;
  eng::Ref<eng::SceneObject> WaterCan;
  eng::Ref<eng::SceneObject> steam;
  eng::Ref<eng::SceneObject> flower;
  eng::Ref<eng::SceneObject> Circle;
  eng::Ref<eng::SceneObject> outerFlower;
  eng::Ref<SwitcherObject> Window;
  eng::AssetRef<eng::AudioClip> WaterSound;
  bool GameStarted = false;
  bool seedBagSelected = false;
  bool seedBagPlaced = false;
  bool WaterCanSelected = false;
  bool WaterCanPlaced = false;
  eng::Vec3 loc{0, 0, 0};
  /// Played as the seeds fall (optional).
  eng::AssetRef<eng::AudioClip> SeedSound;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  bool Running() const override { return GameStarted; }

 protected:
  void ResetFlags() override;
  eng::SceneObject* marker() const override { return Circle.get(); }
  eng::SceneObject* panel() const override { return MainObject.get(); }

 private:
  void Starting() override;
  void SeedBagPlaced();
  void CanPlaced();
  void Ending();
};

}  // namespace game
