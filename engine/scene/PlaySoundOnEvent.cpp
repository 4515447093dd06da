#include "engine/scene/PlaySoundOnEvent.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace eng {

ENG_REGISTER_COMPONENT(PlaySoundOnEvent);

void PlaySoundOnEvent::Fields(FieldVisitor& v) {
  v.Field("operation", operation);
  v.Field("source", source);
  v.Field("oneShot", oneShot);
}

void PlaySoundOnEvent::OnAnimationEvent(const std::string& op, const std::string& /*argument*/) {
  if (op != operation) return;
  ++fired;
  AudioSource* s = source.get();
  if (!s) {
    // The source was destroyed after the scene loaded; the event is still worth a trace.
    Log::Warning("PlaySoundOnEvent '" + operation + "': the sound source is gone");
    return;
  }
  if (oneShot)
    s->PlayOneShot(s->clip);
  else
    s->Play();
}

}  // namespace eng
