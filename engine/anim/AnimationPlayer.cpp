#include "engine/anim/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationProperty.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

ENG_REGISTER_COMPONENT(AnimationPlayer);

namespace {
/// Loops shorter than this are played as a single pass (a zero-length loop would never advance).
constexpr float kMinLoopLength = 1e-4f;
/// Passes of a loop walked in one update before the rest is skipped without events (only a very
/// short loop at a high speed gets there; frames are at most a quarter second).
constexpr int kMaxPassesPerUpdate = 64;
}  // namespace

void AnimationPlayer::Fields(FieldVisitor& v) {
  v.Field("clips", clips);
  v.Field("playOnStart", playOnStart);
  v.Field("speed", speed);
}

const AnimationClip* AnimationPlayer::FindClip(const std::string& name) const {
  for (const auto& c : clips)
    if (c && c->name == name) return c.get();
  return nullptr;
}

std::string AnimationPlayer::DefaultClipName() const {
  return !clips.empty() && clips[0] ? clips[0]->name : "";
}

std::string AnimationPlayer::currentClipName() const { return current_ ? current_->name : ""; }

bool AnimationPlayer::IsPlaying(const std::string& name) const {
  return playing_ && current_ && current_->name == name;
}

float AnimationPlayer::normalizedTime() const {
  if (!current_ || current_->length <= 0) return 0;
  return std::clamp(time_ / current_->length, 0.0f, 1.0f);
}

bool AnimationPlayer::Play(const std::string& name, bool restart) {
  if (!restart && playing_ && current_ && current_->name == name) return true;
  for (const auto& c : clips) {
    if (c && c->name == name) {
      StartClip(c.shared());
      return true;
    }
  }
  // Once per name: a clip left out of the scene is asked for again and again.
  if (missingWarned_.insert(name).second)
    Log::Warning("AnimationPlayer on " + (gameObject() ? gameObject()->Path() : std::string("(no object)")) +
                 " has no clip named '" + name + "'");
  return false;
}

void AnimationPlayer::Stop() {
  playing_ = false;
  ++serial_;
}

void AnimationPlayer::StartClip(std::shared_ptr<const AnimationClip> clip) {
  current_ = std::move(clip);
  time_ = 0;
  playing_ = true;
  passStart_ = true;
  ++serial_;
  Bind();
  if (isActiveAndEnabled()) Apply(0);
}

void AnimationPlayer::SetTime(float seconds) {
  if (!current_) return;
  time_ = std::clamp(seconds, 0.0f, std::max(current_->length, 0.0f));
  passStart_ = false;
  Apply(time_);
}

void AnimationPlayer::PlayDefaultIfIdle() {
  if (!current_ && playOnStart && !clips.empty() && clips[0]) StartClip(clips[0].shared());
}

void AnimationPlayer::OnEnable() { PlayDefaultIfIdle(); }

// Again at Start: a player added in code gets its clips after it was enabled.
void AnimationPlayer::Start() { PlayDefaultIfIdle(); }

void AnimationPlayer::Update() {
  if (!playing_ || !current_) return;
  Advance(Time::deltaTime() * std::max(speed, 0.0f));
}

// ---------------------------------------------------------------------------------------------
// Binding tracks to objects
// ---------------------------------------------------------------------------------------------

void AnimationPlayer::Bind() {
  bindings_.clear();
  SceneObject* owner = gameObject();
  boundTo_ = owner ? owner->id() : ObjectId{};
  if (!owner || !current_) return;
  std::string problems;
  for (size_t i = 0; i < current_->tracks.size(); ++i) {
    const AnimationClip::Track& track = current_->tracks[i];
    const AnimationProperty* property = AnimationProperty::Find(track.property);
    if (!property) {
      problems += " unknown property '" + track.property + "';";
      continue;
    }
    SceneObject* target = owner->Find(track.path);
    if (!target) {
      problems += " no child '" + track.path + "';";
      continue;
    }
    Binding b;
    b.track = i;
    b.property = property;
    b.target = target;
    if (property->needsRenderer) {
      b.renderer = target->GetComponent<SpriteRenderer>();
      if (!b.renderer) {
        problems += " '" + track.path + "' has no SpriteRenderer for '" + track.property + "';";
        continue;
      }
    }
    bindings_.push_back(std::move(b));
  }
  if (!problems.empty() && warned_.insert(current_->name).second) {
    problems.pop_back();
    Log::Warning("AnimationPlayer on " + owner->Path() + ": clip '" + current_->name +
                 "' skips tracks:" + problems);
  }
}

void AnimationPlayer::Apply(float time) {
  if (!current_) return;
  if (!gameObject() || boundTo_ != gameObject()->id()) Bind();
  // The clip is held here: a track that deactivates an object may run code that plays another.
  std::shared_ptr<const AnimationClip> clip = current_;
  const uint64_t serial = serial_;
  for (const Binding& b : bindings_) {
    SceneObject* target = b.target.get();
    if (!target) continue;
    const AnimationClip::Track& track = clip->tracks[b.track];
    SpriteRenderer* renderer = b.renderer.get();
    if (b.property->needsRenderer && !renderer) continue;
    switch (b.property->kind) {
      case AnimationProperty::Kind::number:
        if (!track.keys.empty())
          b.property->apply(*target, renderer, AnimationClip::Sample(track.keys, time));
        break;
      case AnimationProperty::Kind::step:
        if (!track.keys.empty())
          b.property->apply(*target, renderer, AnimationClip::SampleStep(track.keys, time));
        break;
      case AnimationProperty::Kind::sprite:
        if (const AssetRef<Sprite>* s = AnimationClip::SampleSprite(track.spriteKeys, time))
          renderer->sprite = *s;
        break;
    }
    if (serial_ != serial) return;  // something played another clip meanwhile
  }
}

// ---------------------------------------------------------------------------------------------
// Advancing and events
// ---------------------------------------------------------------------------------------------

void AnimationPlayer::Advance(float dt) {
  std::shared_ptr<const AnimationClip> clip = current_;
  const uint64_t serial = serial_;
  const float length = std::max(clip->length, 0.0f);

  // The stretches of clip time this update walks, one per pass it touches.
  struct Window {
    float from, to;
    bool fromIncluded;
  };
  std::vector<Window> windows;
  windows.reserve(2);
  bool ended = false;
  if (!clip->loop || length < kMinLoopLength) {
    const float to = std::min(time_ + dt, length);
    windows.push_back({time_, to, passStart_});
    time_ = to;
    ended = to >= length;
  } else {
    float from = time_, t = time_ + dt;
    bool included = passStart_;
    while (t >= length) {
      if (static_cast<int>(windows.size()) == kMaxPassesPerUpdate) {
        t = std::fmod(t, length);  // far too fast: skip whole passes without their events
        break;
      }
      windows.push_back({from, length, included});
      t -= length;
      from = 0;
      included = true;
    }
    windows.push_back({from, t, included});
    time_ = t;
  }
  passStart_ = false;
  if (ended) playing_ = false;

  Apply(time_);
  if (serial_ != serial || clip->events.empty()) return;

  // Events in time order within each window; stored order breaks ties.
  std::vector<size_t> order(clip->events.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return clip->events[a].time < clip->events[b].time; });
  for (const Window& win : windows) {
    for (size_t i : order) {
      const AnimationClip::Event& e = clip->events[i];
      const float at = std::clamp(e.time, 0.0f, length);
      const bool after = win.fromIncluded ? at >= win.from : at > win.from;
      if (!after || at > win.to) continue;
      // Handlers may add, remove or destroy components: walk a snapshot of handles.
      std::vector<Ref<Component>> receivers;
      for (const auto& c : gameObject()->components()) receivers.emplace_back(c.get());
      for (const Ref<Component>& r : receivers) {
        Component* c = r.get();
        if (!c || c->pendingDestroy()) continue;
        c->OnAnimationEvent(e.operation, e.argument);
        // A handler that played, stopped or switched off the animation ends this walk.
        if (serial_ != serial || !isActiveAndEnabled()) return;
      }
    }
  }
}

}  // namespace eng
