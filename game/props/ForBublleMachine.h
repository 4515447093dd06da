#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace eng {
class ParticleSystem;
}

namespace game {

/// The bath's bubble machine: the bubbles take the colour of the toy or fruit put in (its tag:
/// "Blue", "Red", "Purple" or "Green"); anything else leaves the colour as it is. A change of
/// colour answers with `colourSound`.
class ForBublleMachine : public eng::Behaviour {
  ENG_COMPONENT(ForBublleMachine)
 public:
  eng::Ref<eng::ParticleSystem> myBubbles;
  eng::Color BlueColor{0.30f, 0.67f, 0.97f, 1};
  eng::Color RedColor{1.0f, 0.42f, 0.42f, 1};
  eng::Color PurpleColor{0.69f, 0.59f, 0.99f, 1};
  eng::Color GreenColor{0.41f, 0.86f, 0.49f, 1};
  eng::AssetRef<eng::AudioClip> colourSound;

  void Fields(eng::FieldVisitor& v) override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

  /// The colour for `tag`, or nullptr when the tag names none.
  const eng::Color* ColourOf(const std::string& tag) const;
};

}  // namespace game
