#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenRef.h"
#include "engine/tween/TweenValue.h"

namespace eng {

class Object;
class SceneObject;
class SpriteRenderer;

/// The calls game code uses to animate a property of a target over time. Each starts a tween on
/// the running engine (TweenManager::Current()) and returns its handle for chaining:
///
///   Tweens::LocalMoveY(lid, 0.4f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f)
///       .OnComplete([this] { open = true; });
///
/// Rules:
/// - The start value is read when the tween starts (after its delay), so a delayed tween moves
///   from wherever the target is by then. At the end of its duration the target holds exactly
///   the end value.
/// - The tween is bound to its target: the object for poses, the renderer for colour and size.
///   Kill, Pause, Play and Count match that exact target (killing an object does not reach its
///   renderer's colour tween). Once the target is destroyed the tween ends silently: no value,
///   no callback.
/// - Tweens run in game time (a time scale of 0 holds them) unless SetUpdate(true) is given.
/// - Tweens made in the same frame before the tween step advance in that step; tweens made from
///   a start or completion callback first advance in the next frame. Callbacks may make and kill
///   any tweens.
/// - A null target, a missing engine or a negative or NaN duration never crash: a null target or
///   no engine gives an empty handle (every call on it does nothing), a bad duration counts as 0
///   (the tween ends in its first step).
class Tweens {
 public:
  /// World position to `to`.
  static TweenRef Move(SceneObject* target, Vec3 to, float duration);
  /// Local position to `to`.
  static TweenRef LocalMove(SceneObject* target, Vec3 to, float duration);
  /// One axis of the local position; the other axes stay free for other tweens or code.
  static TweenRef LocalMoveX(SceneObject* target, float to, float duration);
  static TweenRef LocalMoveY(SceneObject* target, float to, float duration);
  static TweenRef LocalMoveZ(SceneObject* target, float to, float duration);
  /// World rotation to the Euler angles `eulerTo` (degrees), each axis turning the shortest way
  /// (350 to 10 turns 20 degrees through 0, not 340 back).
  static TweenRef Rotate(SceneObject* target, Vec3 eulerTo, float duration);
  /// Local rotation, as Rotate.
  static TweenRef LocalRotate(SceneObject* target, Vec3 eulerTo, float duration);
  /// Local scale to `to`.
  static TweenRef Scale(SceneObject* target, Vec3 to, float duration);
  /// The renderer's colour (alpha included) to `to`.
  static TweenRef Color(SpriteRenderer* target, eng::Color to, float duration);
  /// The renderer's size (the drawn size in sliced mode) to `to`.
  static TweenRef Size(SpriteRenderer* target, Vec2 to, float duration);

  /// Any property: `value` is driven from progress 0 to 1 (eased) and the tween is bound to
  /// `target` like the calls above (how UI elements and other components add their own tweens).
  static TweenRef To(const Object* target, std::unique_ptr<TweenValue> value, float duration);

  /// Kills every tween of `target`; with `complete` each first jumps to its end value and runs its
  /// completion. Returns how many were killed.
  static int Kill(const Object* target, bool complete = false);
  /// Kills every tween (of every target). Returns how many.
  static int KillAll(bool complete = false);
  /// Holds / resumes every tween of `target` (their delays too). Return how many changed.
  static int Pause(const Object* target);
  static int Play(const Object* target);
  /// Number of live tweens (paused ones included) of `target`.
  static int Count(const Object* target);
  /// True when `target` has a live tween (paused or not).
  static bool IsTweening(const Object* target);

  /// World y to `to`; world x and z stay free for other movers (the camera scroller swiping
  /// sideways while the view slides up).
  static TweenRef MoveY(SceneObject* target, float to, float duration);
};

}  // namespace eng
