#pragma once
#include "engine/core/Component.h"

namespace game {

/// When its object first becomes active it counts one custom event with the rating prompt and
/// asks the prompt to show if the prompt's own conditions are met. The family build (no ads) does
/// neither: a child in a play scene is never asked for a rating.
class ForRateus : public eng::Behaviour {
  ENG_COMPONENT(ForRateus)
 public:
  void Start() override;
};

}  // namespace game
