#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

using TouchBegin = eng::Event<eng::Vec3>;
using TouchMoved = eng::Event<>;
using TouchEnded = eng::Event<>;

/// The touch dispatcher of a play scene: turns the first touch into three process-wide events.
/// Also holds two scene constants (the half height of the background, the lowest ground order).
class MainScript : public eng::Behaviour {
  ENG_COMPONENT(MainScript)
 public:
  static inline eng::Ref<MainScript> instance;
  /// Half the height of the background's sprite bounds, recomputed whenever a MainScript is made.
  static inline float maxHeightFromCenter = 0;
  /// Raised when a touch begins outside the UI, with the screen position (z = 0).
  static inline TouchBegin OnMouseDown;
  static inline TouchMoved OnMouseMoved;
  static inline TouchEnded OnMouseEnded;
  /// Raised when the system takes the first touch away (a call, a gesture of the system): no
  /// touch end follows, so whoever took something on the touch's begin gives it back here.
  static inline TouchEnded OnMouseCanceled;

  bool multiTouch = false;
  eng::Ref<eng::SceneObject> bgTransform;
  int minimumSortingOrderForScene = 0;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace game
