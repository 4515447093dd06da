#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/render/LineRenderer.h"

namespace game {

/// Draws a thread through its points, in order, with the object's line renderer: each frame
/// (late, after whatever moved the points) vertex i is the world position of point i.
class ThreadRenderer : public eng::Behaviour {
  ENG_COMPONENT(ThreadRenderer)
 public:
  std::vector<eng::Ref<eng::SceneObject>> arrayOfThreadPoints;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void LateUpdate() override;

  eng::LineRenderer* line() const { return myThreadRenderer.get(); }
  int length() const { return length_; }
  /// Puts the vertices on the points now (also done every frame).
  void Follow();

 private:
  eng::Ref<eng::LineRenderer> myThreadRenderer;
  int length_ = 0;
};

/// A two-point line: vertex 0 at `StartingPoint` once, when it first becomes active; vertex 1 on
/// `EndingPoint` every frame.
class LineDraw : public eng::Behaviour {
  ENG_COMPONENT(LineDraw)
 public:
  eng::Ref<eng::LineRenderer> line;
  eng::Ref<eng::SceneObject> StartingPoint;
  eng::Ref<eng::SceneObject> EndingPoint;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void LateUpdate() override;
};

/// On a thread's carried end: while the finger carries it every thread (line renderers on objects
/// tagged "Thread") draws on the drag layer, over the scene; when it is let go each goes back to
/// the layer it had. It watches the touch (it never takes it).
class ThreadHandler : public eng::Behaviour {
  ENG_COMPONENT(ThreadHandler)
 public:
  void Fields(eng::FieldVisitor&) override {}
  void OnEnable() override;
  void OnDisable() override;
  void OnTouchBegin(eng::Vec3 screen);
  void OnTouchEnded();
  bool raised() const { return !raised_.empty(); }
  /// The threads it raised go back to their layers (also at the drop of the carried end).
  void Lower();

 private:
  void Raise();
  struct Raised {
    eng::Ref<eng::LineRenderer> line;
    std::string layer;
  };
  std::vector<Raised> raised_;
};

}  // namespace game
