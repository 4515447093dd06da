#pragma once
#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/minigames/RepairGame.h"

namespace game {

class SwitcherObject;

/// The car's top-up: a tap on the start marker opens the panel and the water bottle blinks; the
/// child drags the blinking bottle to its filler, where it glides to its pouring spot, tilts,
/// pours for a second (its stream and its own pouring sound), straightens and glides home; then
/// the oil bottle blinks, then the engine fluid. After the third the panel closes, the car's
/// lights come on, it hoots happily and bounces. Once per scene load.
class CarRepairMiniGame : public RepairGame {
  ENG_COMPONENT(CarRepairMiniGame)
 public:
  /// One bottle's way: its filler zone, where it pours from and how far it tilts (local positions
  /// in the bottles' parent, degrees about z).
  struct BottleStep {
    Zone zone;
    eng::Vec3 pouringSpot;
    float tilt;
  };
  static constexpr std::array<BottleStep, 3> kSteps{{
      {{-5.64f, -3.87f, -2.49f, -0.36f}, {-3.507f, -0.063f, 0}, 79},
      {{-4.24f, -2.69f, -0.62f, 0.8f}, {-2.005f, 1.572f, 0}, 85},
      {{2.94f, 4.74f, -1.07f, 0.1f}, {5.342f, 1.276f, 0}, 93},
  }};
  static constexpr int kHeldOrder = 6;
  static constexpr int kRestOrder = 5;
  /// Seconds the bottle pours, tilted.
  static constexpr float kPourSeconds = 1.0f;
  /// The repaired car's little bounce: up by this much and back, twice.
  static constexpr float kBounceHeight = 0.12f;
  static constexpr float kBounceSeconds = 0.15f;

  eng::Ref<eng::SceneObject> Circle;
  eng::Ref<eng::SceneObject> MainObject;
  eng::Ref<eng::SceneObject> waterBottle;
  eng::Ref<eng::SceneObject> oilBottle;
  eng::Ref<eng::SceneObject> EngineBottle;
  eng::AssetRef<eng::AudioClip> PouringSound;
  bool GameStarted = false;
  bool waterBottleTapped = false;
  bool waterBottleFixed = false;
  bool oilBottleTapped = false;
  bool oilBottleFixed = false;
  bool engineBottleTapped = false;
  bool engineBottleFixed = false;
  eng::Vec3 startPos{0, 0, 0};
  /// The repaired car: what comes on (its lights), its happy horn and what bounces (the car).
  std::vector<eng::Ref<eng::SceneObject>> CarLights;
  eng::AssetRef<eng::AudioClip> HappyHorn;
  eng::Ref<eng::SceneObject> Car;
  /// The repaired car's own switch (its lights, with a honk), off until the repair is done; then a
  /// tap on the car answers (optional).
  eng::Ref<SwitcherObject> CarSwitch;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  /// Starts the game: takes the screen, the water bottle blinks, the panel opens.
  void Starting() override;

  bool Running() const override { return GameStarted; }
  /// The bottle (0 water, 1 oil, 2 engine) and its flags.
  eng::SceneObject* bottle(int i) const;
  bool& tapped(int i);
  bool& fixed(int i);

 protected:
  void ResetFlags() override;
  eng::SceneObject* marker() const override { return Circle.get(); }
  eng::SceneObject* panel() const override { return MainObject.get(); }

 private:
  void Blink(int i);
  void ReachedZone(int i);
  void Tilt(int i);
  void Pour(int i);
  void GlideHome(int i);
  void Poured(int i);
  void End();
  void ShowRepaired();
};

}  // namespace game
