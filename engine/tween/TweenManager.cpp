#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace eng {
namespace {

// Float frame times summed over many frames drift by far less than this; without the slack a
// tween of 15 frames could finish on the 16th.
constexpr double kTimeSlack = 1e-5;

// Process-wide on purpose: ids never repeat across engines, so an old handle cannot alias.
TweenId g_lastId = 0;

/// An object counts as gone once it or an ancestor waits for its deferred destroy.
bool SceneObjectLive(const SceneObject* o) {
  if (!o) return false;
  for (const SceneObject* p = o; p; p = p->parent())
    if (p->pendingDestroy()) return false;
  return true;
}

bool HandleLive(const RefBase& ref, TweenTargetKind kind) {
  if (kind == TweenTargetKind::none) return true;
  Object* o = ref.object();
  if (!o) return false;
  switch (kind) {
    case TweenTargetKind::sceneObject:
      return SceneObjectLive(static_cast<SceneObject*>(o));
    case TweenTargetKind::component: {
      auto* c = static_cast<Component*>(o);
      return !c->pendingDestroy() && SceneObjectLive(c->gameObject());
    }
    default:
      return true;
  }
}

/// Runs a callback moved out of its tween, so the tween may be dropped while it runs.
void Run(std::function<void()>& slot) {
  if (!slot) return;
  auto fn = std::move(slot);
  slot = nullptr;
  fn();
}

/// Decrements a busy counter on scope exit.
struct BusyScope {
  explicit BusyScope(int& n) : n_(n) { ++n_; }
  ~BusyScope() { --n_; }
  int& n_;
};

}  // namespace

TweenManager::TweenManager(World& world) : world_(world) {}
TweenManager::~TweenManager() = default;

// ---------------------------------------------------------------------------------------------
// Lists

TweenRef TweenManager::Add(std::unique_ptr<Tween> tween) {
  if (!tween) return {};
  tween->id = ++g_lastId;
  TweenRef ref(tween->id);
  (busy_ > 0 ? pending_ : active_).push_back(std::move(tween));
  return ref;
}

Tween* TweenManager::Find(TweenId id) {
  if (id == 0) return nullptr;
  auto byId = [](const std::unique_ptr<Tween>& t, TweenId v) { return t->id < v; };
  for (auto* list : {&active_, &pending_}) {
    auto it = std::lower_bound(list->begin(), list->end(), id, byId);
    if (it != list->end() && (*it)->id == id) return (*it)->dead ? nullptr : it->get();
  }
  return nullptr;
}

template <class Pred>
std::vector<Tween*> TweenManager::Select(Pred pred) const {
  std::vector<Tween*> out;
  for (const auto* list : {&active_, &pending_})
    for (const auto& t : *list)
      if (!t->dead && pred(*t)) out.push_back(t.get());
  return out;
}

void TweenManager::Tidy() {
  if (busy_ > 0) return;
  std::erase_if(active_, [](const std::unique_ptr<Tween>& t) { return t->dead; });
  for (auto& t : pending_)
    if (!t->dead) active_.push_back(std::move(t));  // pending ids are all newer: order holds
  pending_.clear();
}

// ---------------------------------------------------------------------------------------------
// The frame's step

void TweenManager::Advance(float scaledDt, float unscaledDt) {
  {
    BusyScope busy(busy_);
    // Tweens made by callbacks go to pending_, so active_ neither grows nor moves in this loop.
    for (size_t i = 0; i < active_.size(); ++i) {
#if defined(__GNUC__)
      // The tweens of a large scene lie all over the heap: start loading the next ones early.
      if (i + 8 < active_.size()) __builtin_prefetch(active_[i + 8].get());
      if (i + 4 < active_.size()) __builtin_prefetch(active_[i + 4]->value.get());
#endif
      Tween& t = *active_[i];
      if (t.dead || t.paused) continue;
      if (!Alive(t)) {
        t.dead = true;  // target gone: no value, no callback
        continue;
      }
      const double dt = double(t.unscaled ? unscaledDt : scaledDt) * t.timeScale;
      if (dt > 0) Step(t, dt);
    }
  }
  Tidy();
}

bool TweenManager::Alive(const Tween& t) const {
  return HandleLive(t.target, t.targetKind) && HandleLive(t.link, t.linkKind);
}

void TweenManager::Step(Tween& t, double dt) {
  if (!t.started) {
    t.delayElapsed += dt;
    if (t.delayElapsed + kTimeSlack < t.delay) return;
    dt = std::max(0.0, t.delayElapsed - t.delay);  // what is left of this frame after the delay
    Start(t);
    if (t.dead || !Alive(t)) return;  // its start callback may have ended it
  }
  t.elapsed += dt;
  if (t.duration <= 0) {
    // Nothing to play: one frame ends it (an endless one would never end, so it completes too).
    t.forward = t.loopType == LoopType::Restart || t.endless() || (t.loops - 1) % 2 == 0;
    Finish(t);
    return;
  }
  if (t.elapsed + kTimeSlack >= t.duration) {
    // Whole loops that ended in this step (one, unless the step is longer than a loop).
    const double whole = std::floor((t.elapsed + kTimeSlack) / t.duration);
    const bool yoyo = t.loopType == LoopType::Yoyo;
    if (!t.endless() && t.loopsDone + whole >= t.loops) {
      const int ending = t.loops - t.loopsDone;  // the current loop and the ones after it
      if (yoyo && (ending - 1) % 2 == 1) t.forward = !t.forward;
      t.loopsDone = t.loops;
      Finish(t);
      return;
    }
    t.elapsed = std::max(0.0, t.elapsed - whole * t.duration);
    if (yoyo && std::fmod(whole, 2.0) == 1.0) t.forward = !t.forward;
    if (!t.endless()) t.loopsDone += static_cast<int>(whole);
  }
  ApplyCurrent(t);
}

void TweenManager::ApplyCurrent(Tween& t) {
  float p = t.duration > 0 ? static_cast<float>(t.elapsed / t.duration) : 1.0f;
  if (!t.forward) p = 1 - p;
  t.value->Apply(EaseValue(t.ease, p));
}

void TweenManager::Start(Tween& t) {
  t.started = true;
  t.value->Capture();
  Run(t.onStart);
}

void TweenManager::Finish(Tween& t) {
  t.dead = true;
  t.value->Apply(t.forward ? 1.0f : 0.0f);
  Run(t.onComplete);
}

void TweenManager::CompleteNow(Tween& t) {
  if (t.dead) return;
  if (!Alive(t)) {
    t.dead = true;
    return;
  }
  if (!t.started) {
    Start(t);
    if (t.dead || !Alive(t)) {
      t.dead = true;
      return;
    }
  }
  // Where the tween would have ended by itself; an endless one stops at its end value.
  t.forward = t.loopType == LoopType::Restart || t.endless() || (t.loops - 1) % 2 == 0;
  Finish(t);
}

// ---------------------------------------------------------------------------------------------
// Control

void TweenManager::Kill(TweenId id, bool complete) {
  Tween* t = Find(id);
  if (!t) return;
  if (!complete) {
    t->dead = true;
    Tidy();
    return;
  }
  {
    BusyScope busy(busy_);
    CompleteNow(*t);
  }
  Tidy();
}

int TweenManager::Kill(ObjectId target, bool complete) {
  if (!target) return 0;
  return KillEach(Select([&](const Tween& t) { return t.target.id() == target; }), complete);
}

int TweenManager::KillAll(bool complete) {
  return KillEach(Select([](const Tween&) { return true; }), complete);
}

int TweenManager::KillEach(const std::vector<Tween*>& hits, bool complete) {
  {
    BusyScope busy(busy_);
    // Tweens made by the completions below are not in `hits`, so they survive this kill.
    for (Tween* t : hits) {
      if (complete) {
        CompleteNow(*t);
      } else {
        t->dead = true;
      }
    }
  }
  Tidy();
  return static_cast<int>(hits.size());
}

int TweenManager::Pause(ObjectId target) {
  if (!target) return 0;
  int n = 0;
  for (Tween* t : Select([&](const Tween& x) { return x.target.id() == target && !x.paused; })) {
    t->paused = true;
    ++n;
  }
  return n;
}

int TweenManager::Play(ObjectId target) {
  if (!target) return 0;
  int n = 0;
  for (Tween* t : Select([&](const Tween& x) { return x.target.id() == target && x.paused; })) {
    t->paused = false;
    ++n;
  }
  return n;
}

bool TweenManager::IsTweening(ObjectId target, bool playingOnly) const {
  if (!target) return false;
  for (const auto* list : {&active_, &pending_})
    for (const auto& t : *list)
      if (!t->dead && t->target.id() == target && !(playingOnly && t->paused)) return true;
  return false;
}

int TweenManager::Count() const {
  int n = 0;
  for (const auto* list : {&active_, &pending_})
    for (const auto& t : *list) n += t->dead ? 0 : 1;
  return n;
}

int TweenManager::Count(ObjectId target) const {
  if (!target) return 0;
  int n = 0;
  for (const auto* list : {&active_, &pending_})
    for (const auto& t : *list) n += !t->dead && t->target.id() == target ? 1 : 0;
  return n;
}

}  // namespace eng
