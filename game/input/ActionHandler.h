#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

/// What a selectable object does when the touch selector (TouchController) picks it: press, hold
/// and release callbacks, assigned at run time by whichever behaviour wants the object to react.
/// An unassigned callback runs nothing.
class ActionHandler : public eng::Behaviour {
  ENG_COMPONENT(ActionHandler)
 public:
  using Callback = std::function<void()>;

  /// Forward the hold (every frame while the finger stays down) to OnMouseDrag.
  bool isDragable = true;
  /// Run when the object is selected.
  Callback OnMouseDown;
  /// Run every frame while the finger is held after the selection (only when isDragable).
  Callback OnMouseDrag;
  /// Run when the finger lifts, or once when the selection ends early (a popup took the screen,
  /// the touch was taken away, the object went away).
  Callback OnMouseUp;

  void Fields(eng::FieldVisitor& v) override;
};

}  // namespace game
