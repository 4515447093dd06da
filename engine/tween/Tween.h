#pragma once
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenRef.h"
#include "engine/tween/TweenValue.h"

namespace eng {

/// What a tween's target handle points at, found once when the tween is made so the per-frame
/// liveness check needs no type test.
enum class TweenTargetKind { none, sceneObject, component, other };
/// The kind of `o` (none for nullptr).
TweenTargetKind TweenTargetKindOf(const Object* o);

/// One tween's state, owned by the TweenManager. Game code holds a TweenRef instead.
class Tween {
 public:
  TweenId id = 0;
  RefBase target;
  TweenTargetKind targetKind = TweenTargetKind::none;
  RefBase link;
  TweenTargetKind linkKind = TweenTargetKind::none;
  std::unique_ptr<TweenValue> value;

  float duration = 0;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // < 0: endless
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  float timeScale = 1;
  std::function<void()> onStart;
  std::function<void()> onComplete;

  // --- progress ---
  bool paused = false;
  bool started = false;
  bool dead = false;    // completed or killed; removed at the manager's next safe point
  bool forward = true;  // direction of the current loop (yoyo)
  int loopsDone = 0;
  double delayElapsed = 0;
  double elapsed = 0;  // inside the current loop

  bool endless() const { return loops < 0; }
};

}  // namespace eng
