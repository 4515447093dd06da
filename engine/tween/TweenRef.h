#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace eng {

class Object;

/// Identity of one tween; 0 is never used. Ids are unique for the whole process, so a handle
/// kept from an earlier engine never reaches a tween of a later one.
using TweenId = uint64_t;

/// A safe handle to a running tween, returned by the Tweens calls and chained to set it up:
/// `Tweens::Move(cup, p, 0.25f).SetEase(Ease::OutQuad).OnComplete([this] { ... });`
/// It holds only the id: once the tween has completed or been killed every call does nothing
/// and the queries read false, so it may be kept as long as wanted.
class TweenRef {
 public:
  TweenRef() = default;
  explicit TweenRef(TweenId id) : id_(id) {}
  TweenId id() const { return id_; }

  /// Shape of the progress (the default is the manager's default ease, OutQuad).
  TweenRef& SetEase(Ease ease);
  /// Waits `seconds` (in the tween's own time) before it starts; negative counts as 0.
  TweenRef& SetDelay(float seconds);
  /// Plays `loops` times (-1 or any negative: without end; 0 counts as 1), restarting or yoyoing.
  TweenRef& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Runs once when the tween starts, after its delay, just after it read its start value.
  TweenRef& OnStart(std::function<void()> fn);
  /// Runs once when the last loop ends (or on a kill that completes); not when the target dies.
  TweenRef& OnComplete(std::function<void()> fn);
  /// True: advances by real time, ignoring the time scale (for menus shown while paused).
  TweenRef& SetUpdate(bool unscaledTime);
  /// Multiplies this tween's speed (2 plays twice as fast; 0 holds it); negative counts as 0.
  TweenRef& SetTimeScale(float scale);
  /// Also ends the tween silently once `owner` is destroyed (say, the behaviour whose callback
  /// would otherwise run after it is gone).
  TweenRef& SetLink(const Object* owner);

  /// Stops the tween; with `complete` it first jumps to its end value and runs its completion.
  void Kill(bool complete = false);
  /// Holds the tween where it is (its delay too) until Play.
  void Pause();
  void Play();

  /// True while the tween exists (not yet completed or killed), paused or not.
  bool IsActive() const;
  /// Active and not paused.
  bool IsPlaying() const;
  /// True once the tween has passed its delay and read its start value.
  bool IsStarted() const;

 private:
  TweenId id_ = 0;
};

}  // namespace eng
