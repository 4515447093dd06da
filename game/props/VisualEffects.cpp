/*
 * Runs three endless sprite effects, each as a sequence tied to its component being enabled:
 * random colours, random blinking and a card turning over. Each component keeps the id of its
 * sequence, with 0 meaning none is running. OnDisable stops the sequence and zeroes the id, so the
 * next OnEnable can start a new one without two writing to the same sprite.
 */
#include "game/props/VisualEffects.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

ENG_REGISTER_COMPONENT(DacingLights);
ENG_REGISTER_COMPONENT(BlinkEffect);
ENG_REGISTER_COMPONENT(FlipImage);

// ---------------------------------------------------------------------------------------------
// Party lights

void DacingLights::Fields(eng::FieldVisitor& v) { v.Field("ColorToChange", ColorToChange); }

// An empty list starts no sequence, and refused_ limits the warning to one however often the
// object is enabled. The first colour is picked here because ColourCycle waits before it picks.
void DacingLights::OnEnable() {
  if (ColorToChange.empty()) {
    if (!refused_)
      eng::Log::Warning("DacingLights on " + gameObject()->name +
                        ": ColorToChange is empty; the light keeps its colour");
    refused_ = true;
    return;
  }
  PickColour();
  if (cycle_) StopSequence(cycle_);
  cycle_ = StartSequence(ColourCycle());
}

void DacingLights::OnDisable() {
  if (cycle_) StopSequence(cycle_);
  cycle_ = 0;
}

void DacingLights::PickColour() {
  if (ColorToChange.empty()) return;
  if (auto* sr = GetComponent<eng::SpriteRenderer>())
    sr->color = ColorToChange[eng::Random::Range(0, static_cast<int>(ColorToChange.size()))];
}

eng::Sequence DacingLights::ColourCycle() {
  for (;;) {
    co_await eng::Seconds{eng::Random::Range(kMinWait, kMaxWait)};
    PickColour();
  }
}

// ---------------------------------------------------------------------------------------------
// Blinking

void BlinkEffect::Fields(eng::FieldVisitor& v) { v.Field("time", time); }

void BlinkEffect::OnEnable() {
  if (cycle_) StopSequence(cycle_);
  cycle_ = StartSequence(BlinkCycle());
}

void BlinkEffect::OnDisable() {
  if (cycle_) StopSequence(cycle_);
  cycle_ = 0;
  // The sequence may be stopped in its transparent half, which would leave the sprite invisible;
  // this makes it opaque white again.
  if (auto* sr = GetComponent<eng::SpriteRenderer>()) sr->color = eng::Color{1, 1, 1, 1};
}

eng::Sequence BlinkEffect::BlinkCycle() {
  for (;;) {
    if (auto* sr = GetComponent<eng::SpriteRenderer>()) sr->color = eng::Color{1, 1, 1, 0};
    // Drawn anew for each half, so the dark and the lit spells differ in length, each up to a
    // second.
    time = eng::Random::Range(0.0f, 1.0f);
    co_await eng::Seconds{time};
    if (auto* sr = GetComponent<eng::SpriteRenderer>()) sr->color = eng::Color{1, 1, 1, 1};
    time = eng::Random::Range(0.0f, 1.0f);
    co_await eng::Seconds{time};
  }
}

// ---------------------------------------------------------------------------------------------
// Flipping card

void FlipImage::Fields(eng::FieldVisitor& v) {
  v.Field("faceSprite", faceSprite);
  v.Field("backSprite", backSprite);
}

// Without a renderer started_ stays false, so OnEnable never starts the flip either.
void FlipImage::Start() {
  rend = GetComponent<eng::SpriteRenderer>();
  if (!rend) {
    eng::Log::Warning("FlipImage on " + gameObject()->name + ": no SpriteRenderer; the card does not flip");
    return;
  }
  rend->sprite = backSprite;
  facedUp_ = false;
  started_ = true;
  flip_ = StartSequence(Flip());
}

void FlipImage::OnEnable() {
  // Enabled again after its start: the flipping goes on from where it is.
  if (started_ && rend && !flip_) flip_ = StartSequence(Flip());
}

void FlipImage::OnDisable() {
  if (flip_) StopSequence(flip_);
  flip_ = 0;
}

// Each pass is one half turn in 19 steps: 0 to 180 degrees while the back is up, 180 to 0 while
// the face is up. At step 9 both directions give 90, where the card is edge-on and the sprite swap
// cannot be seen. The angle is a whole number so that this test is exact; a step size that skips
// 90 would never swap the sprite.
eng::Sequence FlipImage::Flip() {
  for (;;) {
    for (int step = 0; step <= 18; ++step) {
      int angle = facedUp_ ? 180 - step * 10 : step * 10;
      gameObject()->SetLocalEulerAngles({0, static_cast<float>(angle), 0});
      if (angle == 90 && rend) rend->sprite = facedUp_ ? backSprite : faceSprite;
      co_await eng::Seconds{0.01f};
    }
    facedUp_ = !facedUp_;
  }
}

}  // namespace game
