#pragma once
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/render/Sprite.h"

namespace eng {

/// An animation: tracks that drive properties of the animated object and its children over time,
/// and events that name operations of the animated object's components. Plain data, shared
/// read-only between players; built in code or read from an "anim" asset file.
///
/// Track properties (on the object at `path`, relative to the animated object; "" is the object):
///   "localPosition.x" / ".y" / ".z", "localEulerAngles.x" / ".y" / ".z", "localScale.x" / ".y" / ".z",
///   "localScale" (all three axes at once),
///   "color.r" / ".g" / ".b" / ".a" (its SpriteRenderer), "active" (a step: on while the value is
///   at least 0.5), "sprite" (its SpriteRenderer's sprite, a step through `spriteKeys`).
/// Number keys interpolate linearly; before the first key the first value holds, after the last
/// the last value holds.
struct AnimationClip {
  static constexpr const char* kAssetKind = "anim";

  struct Key {
    float time = 0;
    float value = 0;
  };
  struct SpriteKey {
    float time = 0;
    AssetRef<Sprite> sprite;
  };
  struct Track {
    /// Child path from the animated object, "A/B"; empty for the object itself.
    std::string path;
    std::string property;
    /// Sorted by time.
    std::vector<Key> keys;
    /// Sorted by time; used only by the "sprite" property.
    std::vector<SpriteKey> spriteKeys;
  };
  /// Calls OnAnimationEvent(operation, argument) on every component of the animated object when
  /// the playhead passes `time`, once per pass.
  struct Event {
    float time = 0;
    std::string operation;
    std::string argument;
  };

  std::string name;
  /// Seconds of one pass.
  float length = 1;
  bool loop = false;
  std::vector<Track> tracks;
  std::vector<Event> events;

  /// True when `property` is one a track may drive.
  static bool IsKnownProperty(const std::string& property);
  /// Value of number keys at `time`, linear between keys (0 without keys).
  static float Sample(const std::vector<Key>& keys, float time);
  /// Value of the last key at or before `time` (the first key before it; 0 without keys).
  static float SampleStep(const std::vector<Key>& keys, float time);
  /// Sprite of the last sprite key at or before `time` (the first before it; nullptr without keys).
  static const AssetRef<Sprite>* SampleSprite(const std::vector<SpriteKey>& keys, float time);
};

}  // namespace eng
