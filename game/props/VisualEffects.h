#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "engine/render/Sprite.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

/// Party lights: the own sprite takes a random colour of `ColorToChange`, and again every 0.5 to 1
/// seconds, from each enabling until it is disabled. One colour cycle runs at a time.
class DacingLights : public eng::Behaviour {
  ENG_COMPONENT(DacingLights)
 public:
  static constexpr float kMinWait = 0.5f, kMaxWait = 1.0f;
  std::vector<eng::Color> ColorToChange;

  void Fields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  bool cycling() const { return cycle_ != 0; }

 private:
  void PickColour();
  eng::Sequence ColourCycle();
  eng::SequenceId cycle_ = 0;
  bool refused_ = false;  // the empty colour list is reported once
};

/// A blinking sprite (a night star): fully transparent for a random 0 to 1 seconds, then fully
/// opaque for another, again and again from each enabling. Disabled, it stops and stays lit.
class BlinkEffect : public eng::Behaviour {
  ENG_COMPONENT(BlinkEffect)
 public:
  void Fields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  bool blinking() const { return cycle_ != 0; }
  /// The last random wait, in seconds.
  float lastWait() const { return time; }

 private:
  eng::Sequence BlinkCycle();
  float time = 0;
  eng::SequenceId cycle_ = 0;
};

/// A card that keeps flipping between its back and its face about its vertical axis, in steps of
/// 10 degrees a hundredth of a second apart (at least a frame each); the picture changes exactly
/// at the 90-degree step, where the card is edge-on.
class FlipImage : public eng::Behaviour {
  ENG_COMPONENT(FlipImage)
 public:
  eng::AssetRef<eng::Sprite> faceSprite;
  eng::AssetRef<eng::Sprite> backSprite;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  bool facedUp() const { return facedUp_; }

 private:
  eng::Sequence Flip();
  eng::SpriteRenderer* rend = nullptr;
  bool facedUp_ = false;
  bool started_ = false;
  eng::SequenceId flip_ = 0;
};

}  // namespace game
