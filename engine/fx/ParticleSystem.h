#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace eng {

class DrawList;

/// A simple particle effect. While emitting it releases `burstCount` particles at the start of
/// every cycle of `duration` seconds and `rateOverTime` per second in between; each leaves the
/// object's world position in a random direction within `spread` degrees either side of the
/// object's up, at `startSpeed`, pulled down by `gravity`, and lives `startLifetime` seconds with
/// `startColor` and `startSize` (taken when it is born). Particles move in world space, so a moving
/// emitter leaves a trail. Simulated in Update with game time and eng::Random; drawn as one quad
/// per particle (the sprite, or a flat square without one) on its sorting layer and order.
/// Disabling the system or deactivating its object clears it and ends the emission.
class ParticleSystem : public Component {
  ENG_COMPONENT(ParticleSystem)
 public:
  /// Seconds of one emission cycle.
  float duration = 5;
  /// Starts a new cycle at the end of each one instead of stopping the emission.
  bool looping = true;
  /// Plays each time the system becomes active and enabled.
  bool playOnAwake = true;
  Color startColor = Color::White();
  /// Seconds each particle lives.
  float startLifetime = 5;
  /// World units per second.
  float startSpeed = 5;
  /// Side of a particle's square in world units (a sprite keeps its aspect, its longer side this).
  float startSize = 1;
  /// Particles per second while emitting.
  float rateOverTime = 10;
  /// Particles released at once at the start of every cycle.
  int burstCount = 0;
  /// Degrees either side of the object's up (0: straight up, 180: every direction).
  float spread = 25;
  /// Downward acceleration in world units per second squared.
  float gravity = 0;
  /// Optional picture of a particle.
  AssetRef<Sprite> sprite;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  /// Live particles never exceed this; emission waits for room.
  int maxParticles = 1000;

  /// One live particle (world units).
  struct Particle {
    Vec2 position{0, 0};
    Vec2 velocity{0, 0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color = Color::White();
  };

  /// A copy (a template's instance) starts with no particles and no emission.
  ~ParticleSystem() override;

  void Fields(FieldVisitor& v) override;

  /// Starts a new emission cycle (with its burst) unless it is already emitting. Does nothing
  /// while the system is not active and enabled.
  void Play();
  /// Ends the emission; live particles go on until their lifetime ends.
  void Stop();
  /// Removes every live particle at once (the emission goes on if it was on).
  void Clear();
  /// Releases `count` particles now (within maxParticles), emitting or not.
  void Emit(int count);
  /// True while emitting or while particles live.
  bool isPlaying() const { return state_.emitting || !state_.particles.empty(); }
  bool isEmitting() const { return state_.emitting; }
  int particleCount() const { return static_cast<int>(state_.particles.size()); }
  /// The live particles; valid until the next update or emission.
  const std::vector<Particle>& particles() const { return state_.particles; }
  /// Seconds into the current emission cycle.
  float time() const { return state_.elapsed; }
  /// Appends one quad per live particle (what the render contributor does every frame).
  void Draw(DrawList& list) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  /// What a copy must not inherit: live particles, emission, the render registration.
  struct State {
    std::vector<Particle> particles;
    bool emitting = false;
    float elapsed = 0;
    float pendingEmission = 0;  // fractional particles carried between updates
    uint64_t contributor = 0;   // RenderSystem token, 0 when not drawn
    State() = default;
    State(const State&) {}
    State& operator=(const State&) { return *this; }
  };
  void Simulate(float dt);
  void Unregister();

  State state_;
};

}  // namespace eng
