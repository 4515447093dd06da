#pragma once
#include <memory>
#include <vector>

#include "engine/core/Current.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRef.h"

namespace eng {

class World;

/// Owns and advances every tween of an engine (game code uses the Tweens calls and TweenRef).
///
/// Rules:
/// - A tween made before the frame's tween step advances in that frame's step; one made while the
///   step runs (in a start or completion callback) waits for the next frame.
/// - Start and completion callbacks run inside Advance (or inside a completing kill). They may make
///   and kill tweens, including their own target's: tweens are only flagged while callbacks can
///   run and the lists are tidied afterwards, so nothing is invalidated.
/// - A tween whose target (or link) is destroyed, or waits to be destroyed, ends silently.
/// - Tweens of the same frame complete in the order they were made.
/// One live instance at a time, reached below the top-level engine through Current().
class TweenManager : public CurrentSlot<TweenManager> {
 public:
  explicit TweenManager(World& world);
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  ~TweenManager();

  /// Frame step 8: advances every tween by game time (`scaledDt`) or, for tweens set to
  /// unscaled time, by real time (`unscaledDt`).
  void Advance(float scaledDt, float unscaledDt);

  /// Takes a new tween (its id is given here) and returns its handle.
  TweenRef Add(std::unique_ptr<Tween> tween);
  /// The live tween with this id, or nullptr. Valid until the next Add, Advance or kill.
  Tween* Find(TweenId id);

  /// Kills one tween; with `complete` it jumps to its end value and runs its completion first.
  void Kill(TweenId id, bool complete);
  /// Kills every tween whose target is `target`; returns how many.
  int Kill(ObjectId target, bool complete);
  /// Kills every tween; returns how many.
  int KillAll(bool complete);
  /// Pauses / resumes the tweens of `target`; returns how many changed.
  int Pause(ObjectId target);
  int Play(ObjectId target);
  /// True when a live tween has this target (when `playingOnly`, a tween that is not paused).
  bool IsTweening(ObjectId target, bool playingOnly = false) const;
  /// Number of live tweens.
  int Count() const;
  /// Number of live tweens (paused ones included) whose target is `target`.
  int Count(ObjectId target) const;

  /// Ease given to tweens made from now on (OutQuad for a fresh engine).
  Ease defaultEase() const { return defaultEase_; }
  void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

 private:
  void Step(Tween& t, double dt);
  void Start(Tween& t);
  void Finish(Tween& t);
  void CompleteNow(Tween& t);
  bool Alive(const Tween& t) const;
  /// Applies the eased value of the current loop at `elapsed`.
  void ApplyCurrent(Tween& t);
  /// Tweens matching `pred` in both lists, in creation order, live ones only.
  template <class Pred>
  std::vector<Tween*> Select(Pred pred) const;
  /// Kills `hits` (completing each first with `complete`); returns how many.
  int KillEach(const std::vector<Tween*>& hits, bool complete);
  /// Drops dead tweens and takes in the ones made during callbacks (only when none run).
  void Tidy();

  [[maybe_unused]] World& world_;
  std::vector<std::unique_ptr<Tween>> active_;   // sorted by id
  std::vector<std::unique_ptr<Tween>> pending_;  // made while callbacks could run; sorted by id
  int busy_ = 0;                                 // > 0 while callbacks can run
  Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace eng
