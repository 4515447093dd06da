#pragma once
#include "engine/core/Component.h"

namespace game {

/// The background music keeper: the first "BgSound" player made in a run becomes the instance and
/// survives every later scene load, so one music plays on through scene changes; copies placed in
/// later scenes remove themselves at once. The instance starts its own audio source if idle.
class BgSoundController : public eng::Behaviour {
  ENG_COMPONENT(BgSoundController)
 public:
  static inline eng::Ref<BgSoundController> instance;
  static BgSoundController* Instance() { return instance.get(); }

  void Awake() override;
};

}  // namespace game
