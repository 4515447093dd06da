/*
 * Connects a component to the world: enabling and removal are reported to it, and sequences and
 * scheduled calls are passed to its sequence runner with the component as owner.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace eng {

// Of this class's own state only the enabled flag is copied; the clone starts without owner,
// registration or life-cycle progress.
Component::Component(const Component& o) : Object(o), enabled_(o.enabled_) {}

uint8_t Component::FrameHooks() const { return kAllFrameHooks; }

Component::~Component() {
  // The world may already be gone when a component dies.
  if (registered_ && World::Exists()) World::Get().OnComponentRemoved(this);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Outside a world only the flag changes.
  if (owner_ && owner_->inWorld()) World::Get().OnComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

SequenceId Component::StartSequence(Sequence seq) {
  return World::Get().sequences().Start(this, std::move(seq));
}
void Component::StopSequence(SequenceId id) { World::Get().sequences().Stop(id); }
void Component::StopAllSequences() { World::Get().sequences().StopAll(this); }

void Component::ScheduleCall(const InvokeKey& key, float delay, std::function<void()> fn, float repeat) {
  World::Get().sequences().Schedule(this, key, delay, std::move(fn), repeat);
}
void Component::CancelCalls(const InvokeKey* key) { World::Get().sequences().Cancel(this, key); }
bool Component::HasCalls(const InvokeKey* key) const {
  return World::Get().sequences().IsScheduled(this, key);
}

}  // namespace eng
