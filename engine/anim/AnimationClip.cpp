/*
 * Finds what an animation track holds at a given time. The three samplers share one binary search,
 * for the first key later than that time, so they need keys sorted by time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/anim/AnimationProperty.h"

namespace eng {

bool AnimationClip::IsKnownProperty(const std::string& property) {
  return AnimationProperty::Find(property) != nullptr;
}

float AnimationClip::Sample(const std::vector<Key>& keys, float time) {
  if (keys.empty()) return 0;
  // These two exits leave a time strictly between the first and last key, so the search below
  // finds a key that has another before it.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // First key after `time`; the one before it starts the segment.
  auto hi =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  auto lo = hi - 1;
  const float span = hi->time - lo->time;
  if (span <= 0) return hi->value;
  // Keys (0, 0) and (2, 10) at time 0.5 give 0 + 10 * 0.25 = 2.5.
  return lo->value + (hi->value - lo->value) * ((time - lo->time) / span);
}

float AnimationClip::SampleStep(const std::vector<Key>& keys, float time) {
  if (keys.empty()) return 0;
  auto hi =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  // With keys at 0, 1 and 1, time 1 gives the third key.
  return hi == keys.begin() ? keys.front().value : (hi - 1)->value;
}

const AssetRef<Sprite>* AnimationClip::SampleSprite(const std::vector<SpriteKey>& keys, float time) {
  if (keys.empty()) return nullptr;
  auto hi = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const SpriteKey& k) { return t < k.time; });
  // Points into `keys`, so it holds only while that vector is unchanged.
  return hi == keys.begin() ? &keys.front().sprite : &(hi - 1)->sprite;
}

}  // namespace eng
