#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Current.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"

namespace eng {

/// The core world: the scene tree, the life cycle of objects and components, the per-hook lists,
/// deferred destroys, timed sequences and the clock. It knows nothing of the subsystems; the
/// top-level engine (engine/Engine.h) owns it together with them and runs the frame, calling the
/// world's passes in the documented order.
///
/// Layers, bottom to top (each may include only those below it; tools/layers.txt is the list
/// the build checks): core; data; net, store, input, audio; render; tween, anim, fx; ui; physics;
/// assets; scene; services; the top-level engine. Below the top level a layer reaches a
/// subsystem's live instance through its `Current()` slot (see CurrentSlot).
class World : public CurrentSlot<World> {
 public:
  World(uint32_t randomSeed, int screenWidth, int screenHeight);
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  virtual ~World();
  /// The current world; a programming error (abort with a message) when there is none.
  static World& Get();
  static bool Exists() { return Current() != nullptr; }

  // --- objects ---
  /// A new active object at the scene root, or under `parent` (local pose zero).
  SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
  /// A new object outside the scene (a template): no life cycle runs until it is adopted.
  static std::unique_ptr<SceneObject> CreateDetached(const std::string& name);
  /// Puts a detached tree into the scene under `parent` (nullptr: root), then runs its life cycle.
  SceneObject* Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr,
                     bool worldPositionStays = false);
  /// A copy of `original` and its subtree (references inside it point into the copy), placed
  /// under `parent` with the original's local pose; Awake / OnEnable run at once.
  SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                           SceneObject* parent = nullptr);
  /// A detached deep copy (used for templates).
  static std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original);
  /// Destroys at the end of the frame; the object is inactive at once.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  /// Keeps a root object (and its subtree) when another scene is loaded.
  void DontDestroyOnLoad(SceneObject* object);
  /// Destroys, at once, every root object not kept across loads (the scene manager's load).
  void ClearScene();
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  /// First active object with this name / tag anywhere in the scene.
  SceneObject* FindObject(const std::string& name) const;
  SceneObject* FindWithTag(const std::string& tag) const;
  /// Object by absolute path "/A/B".
  SceneObject* FindByPath(const std::string& path) const;
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    for (const auto& r : roots_)
      if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& r : roots_) {
      auto part = r->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }

  SequenceRunner& sequences() { return sequences_; }

  /// Screen size in pixels (the backend updates it when the window changes).
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int w, int h);

  // --- the frame's passes, called by the owner's frame step in the documented order ---
  /// Advances the clocks by `dt` real seconds (clamped to [0, 0.25]); returns the clamped value.
  float AdvanceClock(float dt);
  /// Start of newly active components.
  void RunStarts();
  /// The fixed steps due this frame (at most eight): FixedUpdate, then `afterEach()` (the
  /// trigger step); inside them the frame time is the fixed step.
  template <class AfterEach>
  void RunFixedSteps(AfterEach&& afterEach) {
    fixedAccumulator_ += Time::delta_;
    const float frameDelta = Time::delta_;
    int steps = 0;
    while (fixedAccumulator_ + 1e-7 >= Time::fixedDelta_ && steps < kMaxFixedStepsPerFrame) {
      Time::inFixed_ = true;
      Time::delta_ = Time::fixedDelta_;
      RunHook(0, &Component::FixedUpdate);
      afterEach();
      fixedAccumulator_ -= Time::fixedDelta_;
      ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;
    Time::inFixed_ = false;
    Time::delta_ = frameDelta;
  }
  void RunUpdate() { RunHook(1, &Component::Update); }
  void RunLateUpdate() { RunHook(2, &Component::LateUpdate); }
  /// Deferred destroys of this frame (and of the OnDestroy calls they cause).
  void ProcessDestroys();
  /// Closes the holes destroyed components left in the per-hook lists.
  void CompactComponents();

  // --- life-cycle plumbing used by SceneObject ---
  void OnActivated(const std::vector<SceneObject*>& objects);
  void OnDeactivated(const std::vector<SceneObject*>& objects);
  void OnComponentAdded(Component* c);
  void OnComponentEnabledChanged(Component* c);
  void OnComponentRemoved(Component* c);
  std::vector<std::unique_ptr<SceneObject>>& rootList() { return roots_; }

 protected:
  /// Every live object gets OnDisable and OnDestroy, then the tree goes (the owner calls this
  /// while its subsystems still stand; the destructor does it otherwise).
  void TearDown();

 private:
  /// First active object (tree order, roots first) that `match` accepts.
  SceneObject* FindFirstActive(const std::function<bool(const SceneObject&)>& match) const;
  static constexpr int kMaxFixedStepsPerFrame = 8;
  void Register(Component* c);
  void Wake(Component* c);
  void Sleep(Component* c);
  void DestroyNow(SceneObject* o);
  void CallOnDestroy(SceneObject* o);
  /// Calls `hook` on every live, started component of list `which`, in registration order.
  void RunHook(int which, void (Component::*hook)()) {
    // Components registered by the hooks themselves wait for the next frame (they have not
    // started anyway); ones destroyed meanwhile read as null.
    const std::vector<Component*>& list = hookLists_[which].items;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
      if (Component* c = list[i]; c && c->live_ && c->started_) (c->*hook)();
  }

  std::vector<std::unique_ptr<SceneObject>> roots_;
  /// Components whose class overrides FixedUpdate / Update / LateUpdate (one list per hook, see
  /// Component::FrameHooks), each in registration order, so every pass calls in the same order as
  /// a walk over all components would, without touching the ones with nothing to do. Null where
  /// destroyed; the holes are closed at the end of the frame.
  struct HookList {
    std::vector<Component*> items;
    size_t holes = 0;
  };
  HookList hookLists_[3];
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<SceneObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  double fixedAccumulator_ = 0;
  bool tornDown_ = false;
  int screenWidth_;
  int screenHeight_;
  SequenceRunner sequences_;
};

}  // namespace eng
