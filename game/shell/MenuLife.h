#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

/// The main menu lives while it waits: the clouds drift slowly to and fro and the family waves
/// from the house's windows (each hand rocks on its wrist). Purely to look at: it takes no touch.
class MenuLife : public eng::Behaviour {
  ENG_COMPONENT(MenuLife)
 public:
  /// How far each cloud drifts from its place and back, and how long one way takes (each next
  /// cloud a little slower, every other one the other way).
  static constexpr float kCloudSeconds = 7.0f;
  /// How far a hand rocks each way from upright, and how long one way takes.
  static constexpr float kWaveSeconds = 0.35f;

  std::vector<eng::Ref<eng::SceneObject>> clouds;
  float cloudDrift = 0.8f;
  std::vector<eng::Ref<eng::SceneObject>> hands;
  float waveAngle = 25.0f;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
};

}  // namespace game
