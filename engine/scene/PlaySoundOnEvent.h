#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace eng {

/// Scene wiring without code: when an animation event named `operation` reaches this object,
/// plays `source` (an AudioSource anywhere in the scene, set by reference in the scene file).
/// With `oneShot` set the source's clip plays over whatever it already plays.
class PlaySoundOnEvent : public Component {
  ENG_COMPONENT(PlaySoundOnEvent)
 public:
  std::string operation;
  Ref<AudioSource> source;
  bool oneShot = false;
  /// How many times the event fired here (tools and tests read it).
  int fired = 0;

  void Fields(FieldVisitor& v) override;
  void OnAnimationEvent(const std::string& op, const std::string& argument) override;
};

}  // namespace eng
