/*
 * Emits, ages and draws particles in the xy plane for one scene object. Play opens a cycle with a
 * burst; Update then moves the live particles and adds births at the set rate, and both kinds of
 * birth go through Emit, which applies the cap. OnEnable hands Draw to the render system as a
 * contributor, and OnDisable or the destructor withdraws it. The run state and the particle list
 * sit in state_, which the control calls and the simulation share.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"

namespace eng {

ENG_REGISTER_COMPONENT(ParticleSystem);

namespace {
/// Shortest cycle of a looping system (a zero-length loop would never advance).
constexpr float kMinLoopDuration = 0.01f;
/// Cycles a looping system starts in one update at most (more are skipped without bursts).
constexpr int kMaxCyclesPerUpdate = 16;
}  // namespace

// The contributor's callback captures this, so it must be withdrawn before the object goes. After
// OnDisable the id is already 0 and the call does nothing.
ParticleSystem::~ParticleSystem() { Unregister(); }

void ParticleSystem::Fields(FieldVisitor& v) {
  v.Field("duration", duration);
  v.Field("looping", looping);
  v.Field("playOnAwake", playOnAwake);
  v.Field("startColor", startColor);
  v.Field("startLifetime", startLifetime);
  v.Field("startSpeed", startSpeed);
  v.Field("startSize", startSize);
  v.Field("rateOverTime", rateOverTime);
  v.Field("burstCount", burstCount);
  v.Field("spread", spread);
  v.Field("gravity", gravity);
  v.Field("sprite", sprite);
  v.Field("sortingLayerName", sortingLayerName);
  v.Field("sortingOrder", sortingOrder);
  v.Field("maxParticles", maxParticles);
}

// ---------------------------------------------------------------------------------------------
// Control
// ---------------------------------------------------------------------------------------------

void ParticleSystem::Play() {
  // A second Play while emitting changes nothing; after Stop it starts a new cycle with a new
  // burst and keeps the particles still alive.
  if (!isActiveAndEnabled() || state_.emitting) return;
  state_.emitting = true;
  state_.elapsed = 0;
  state_.pendingEmission = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop() {
  // Live particles stay and age out in Simulate.
  state_.emitting = false;
  state_.pendingEmission = 0;
}

void ParticleSystem::Clear() { state_.particles.clear(); }

void ParticleSystem::Emit(int count) {
  if (!gameObject() || startLifetime <= 0) return;
  const int room = std::max(maxParticles, 0) - particleCount();
  // What does not fit is dropped, not postponed: with a maximum of 100 and 95 alive, a burst of 30
  // adds 5.
  count = std::min(count, room);
  if (count <= 0) return;
  const Vec3 origin = gameObject()->position();
  // The object's up in the screen plane; straight up when it is turned edge-on.
  Vec3 up3 = gameObject()->rotation() * Vec3{0, 1, 0};
  Vec2 up{up3.x, up3.y};
  const float len = glm::length(up);
  up = len > 1e-4f ? up / len : Vec2{0, 1};
  // The angle to either side of up, so 30 gives a 60 degree fan and 180 covers the full circle.
  const float halfCone = std::clamp(spread, 0.0f, 180.0f);
  for (int i = 0; i < count; ++i) {
    const float a = (halfCone > 0 ? Random::Range(-halfCone, halfCone) : 0.0f) * kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    const Vec2 dir{up.x * c - up.y * s, up.x * s + up.y * c};
    Particle p;
    // Copied once at birth; neither Simulate nor Draw adds the object's position again, so
    // particles do not follow a moving emitter.
    p.position = {origin.x, origin.y};
    p.velocity = dir * startSpeed;
    p.lifetime = startLifetime;
    p.size = startSize;
    p.color = startColor;
    state_.particles.push_back(p);
  }
}

// ---------------------------------------------------------------------------------------------
// Life cycle and simulation
// ---------------------------------------------------------------------------------------------

void ParticleSystem::OnEnable() {
  // An id of 0 means not registered, and the test prevents a second registration. Without a render
  // system the particles are still simulated.
  if (!state_.contributor && RenderSystem::Current())
    state_.contributor = RenderSystem::Current()->AddContributor([this](DrawList& list) { Draw(list); });
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Unregister();
  state_.emitting = false;
  state_.pendingEmission = 0;
  state_.particles.clear();
}

void ParticleSystem::Unregister() {
  if (state_.contributor && RenderSystem::Current())
    RenderSystem::Current()->RemoveContributor(state_.contributor);
  state_.contributor = 0;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Live particles first, so the ones born this update start where the emitter is.
  std::erase_if(state_.particles, [&](Particle& p) {
    p.age += dt;
    if (p.age >= p.lifetime) return true;
    // Velocity changes before position: from rest, with gravity 10 and dt 0.1, the first step
    // gives -1 and moves the particle by -0.1.
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    return false;
  });
  if (!state_.emitting) return;

  const float rate = std::max(rateOverTime, 0.0f);
  if (looping) {
    const float cycle = std::max(duration, kMinLoopDuration);
    state_.pendingEmission += rate * dt;
    state_.elapsed += dt;
    int cycles = 0;
    // Subtracting the cycle keeps the remainder: with a cycle of 1, elapsed 0.9 and dt 0.3 give
    // one burst and leave 0.2.
    while (state_.elapsed >= cycle) {
      state_.elapsed -= cycle;
      if (++cycles <= kMaxCyclesPerUpdate) Emit(burstCount);
    }
  } else {
    // Only the part of this update inside the cycle emits.
    const float inside = std::clamp(duration - state_.elapsed, 0.0f, dt);
    state_.pendingEmission += rate * inside;
    state_.elapsed += dt;
  }
  // Whole births leave and the fraction waits: 2.5 pending emits 2 and keeps 0.5. The small bias
  // lets a sum just under a whole number count as whole, which is why the remainder is held at
  // zero or above.
  const int born = static_cast<int>(std::floor(state_.pendingEmission + 1e-4f));
  if (born > 0) {
    state_.pendingEmission = std::max(state_.pendingEmission - static_cast<float>(born), 0.0f);
    Emit(born);
  }
  // Tested after the births above, so the last part of the cycle still emits.
  if (!looping && state_.elapsed >= duration) {
    state_.emitting = false;
    state_.elapsed = std::max(duration, 0.0f);
  }
}

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

void ParticleSystem::Draw(DrawList& list) const {
  if (state_.particles.empty() || !gameObject() || !RenderSystem::Current()) return;
  SortKey key;
  key.layer = SortingLayers::IndexOf(sortingLayerName);
  key.order = sortingOrder;
  key.hierarchy = RenderSystem::Current()->HierarchyIndex(gameObject());
  // A sprite keeps its aspect, its longer side the particle's size.
  Vec2 shape{1, 1};
  // A 64 by 32 sprite gives (1, 0.5), so a particle of size 2 is drawn 2 wide and 1 high. Without
  // a usable sprite size the quad stays square.
  if (sprite && sprite->size.x > 0 && sprite->size.y > 0)
    shape = sprite->size / std::max(sprite->size.x, sprite->size.y);
  for (const Particle& p : state_.particles) {
    const Vec2 half = shape * (p.size * 0.5f);
    DrawItem& it = list.AddQuad({p.position + Vec2{-half.x, -half.y}, p.position + Vec2{half.x, -half.y},
                                 p.position + Vec2{half.x, half.y}, p.position + Vec2{-half.x, half.y}},
                                p.color);
    if (sprite) {
      it.texture = sprite->texture;
      it.textureId = sprite->textureId();
    }
    it.key = key;
    it.source = this;
  }
}

}  // namespace eng
