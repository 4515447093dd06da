/*
 * Looks the tween up by id on each call instead of keeping a pointer, which a tidy of the
 * manager's lists could leave dangling. Setters write straight into the found tween, whose fields
 * the manager reads as it steps, and return the handle even when the lookup fails, so chains stay
 * valid.
 */
#include "engine/tween/TweenRef.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace eng {
namespace {

/// The tween behind a handle, or nullptr (ended, or no engine).
Tween* Lookup(TweenId id) {
  if (id == 0 || !TweenManager::Current()) return nullptr;
  return TweenManager::Current()->Find(id);
}

}  // namespace

TweenRef& TweenRef::SetEase(Ease ease) {
  if (Tween* t = Lookup(id_)) t->ease = ease;
  return *this;
}

TweenRef& TweenRef::SetDelay(float seconds) {
  // Read only until the tween starts, so a later change has no effect. With 0.0f as first
  // argument, NaN also gives 0.
  if (Tween* t = Lookup(id_)) t->delay = std::max(0.0f, seconds);
  return *this;
}

TweenRef& TweenRef::SetLoops(int loops, LoopType type) {
  if (Tween* t = Lookup(id_)) {
    t->loops = loops < 0 ? -1 : std::max(1, loops);
    t->loopType = type;
  }
  return *this;
}

TweenRef& TweenRef::OnStart(std::function<void()> fn) {
  if (Tween* t = Lookup(id_)) t->onStart = std::move(fn);
  return *this;
}

TweenRef& TweenRef::OnComplete(std::function<void()> fn) {
  if (Tween* t = Lookup(id_)) t->onComplete = std::move(fn);
  return *this;
}

TweenRef& TweenRef::SetUpdate(bool unscaledTime) {
  if (Tween* t = Lookup(id_)) t->unscaled = unscaledTime;
  return *this;
}

TweenRef& TweenRef::SetTimeScale(float scale) {
  if (Tween* t = Lookup(id_)) t->timeScale = std::max(0.0f, scale);
  return *this;
}

TweenRef& TweenRef::SetLink(const Object* owner) {
  if (Tween* t = Lookup(id_)) {
    t->link.SetObject(owner);
    // Must match the linked object: the manager's liveness check picks its cast by this kind.
    t->linkKind = TweenTargetKindOf(owner);
  }
  return *this;
}

void TweenRef::Kill(bool complete) {
  // Left to the manager, which runs the completion and postpones removal while callbacks run.
  if (Lookup(id_)) TweenManager::Current()->Kill(id_, complete);
}

void TweenRef::Pause() {
  if (Tween* t = Lookup(id_)) t->paused = true;
}

void TweenRef::Play() {
  if (Tween* t = Lookup(id_)) t->paused = false;
}

bool TweenRef::IsActive() const { return Lookup(id_) != nullptr; }

bool TweenRef::IsPlaying() const {
  const Tween* t = Lookup(id_);
  return t && !t->paused;
}

bool TweenRef::IsStarted() const {
  const Tween* t = Lookup(id_);
  return t && t->started;
}

}  // namespace eng
