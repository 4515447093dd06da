#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"

namespace eng {

class InputSystem;
class UISystem;
class Physics2D;
class TweenManager;
class AudioMixer;
class SceneManager;
class RenderSystem;
class SettingsStore;

struct EngineConfig {
  /// Folder of the settings store; empty keeps settings in memory only.
  std::filesystem::path dataDir;
  /// Screen size in pixels (the backend updates it when the window changes).
  int screenWidth = 1920;
  int screenHeight = 1080;
  uint32_t randomSeed = 12345;
};

/// The headless engine: owns the scene, the clocks and every subsystem, and runs one frame at a
/// time in this order:
///  1 input snapshot, 2 UI events, 3 Start of newly active components, 4 fixed steps (50 Hz:
///  FixedUpdate, then trigger enter / stay / exit), 5 collider press / drag / release, 6 Update,
///  7 timed sequences and scheduled calls, 8 tweens, 9 LateUpdate, 10 deferred destroys, then a
///  requested scene load, 11 the audio mixer advances by the frame's real time. The backend pulls
///  the draw list and the mixed samples after the frame.
/// One engine is current at a time; making a new one resets all process-wide state.
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  Engine(const Engine&) = delete;
  ~Engine();
  /// The current engine (the last one made and not yet destroyed).
  static Engine& Get();
  static bool Exists();

  /// Runs one frame of `dt` real seconds.
  void Step(float dt);

  // --- objects ---
  /// A new active object at the scene root, or under `parent` (local pose zero).
  SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
  /// A new object outside the scene (a template): no life cycle runs until it is adopted.
  static std::unique_ptr<SceneObject> CreateDetached(const std::string& name);
  /// Puts a detached tree into the scene under `parent` (nullptr: root), then runs its life cycle.
  SceneObject* Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr, bool worldPositionStays = false);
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

  // --- subsystems ---
  InputSystem& input() { return *input_; }
  UISystem& ui() { return *ui_; }
  Physics2D& physics() { return *physics_; }
  TweenManager& tweens() { return *tweens_; }
  AudioMixer& audio() { return *audio_; }
  SceneManager& scenes() { return *scenes_; }
  RenderSystem& render() { return *render_; }
  SettingsStore& settings() { return *settings_; }
  SequenceRunner& sequences() { return sequences_; }
  const EngineConfig& config() const { return config_; }

  int screenWidth() const { return config_.screenWidth; }
  int screenHeight() const { return config_.screenHeight; }
  void SetScreenSize(int w, int h);

  // --- life-cycle plumbing used by SceneObject ---
  void OnActivated(const std::vector<SceneObject*>& objects);
  void OnDeactivated(const std::vector<SceneObject*>& objects);
  void OnComponentAdded(Component* c);
  void OnComponentEnabledChanged(Component* c);
  void OnComponentRemoved(Component* c);
  std::vector<std::unique_ptr<SceneObject>>& rootList() { return roots_; }

 private:
  void Register(Component* c);
  void Wake(Component* c);
  void Sleep(Component* c);
  void RunStarts();
  void ProcessDestroys();
  void DestroyNow(SceneObject* o);
  void CallOnDestroy(SceneObject* o);
  void CompactComponents();
  /// Calls `hook` on every live, started component of list `which`, in registration order.
  void RunHook(int which, void (Component::*hook)());

  EngineConfig config_;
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
  bool tearingDown_ = false;
  SequenceRunner sequences_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<UISystem> ui_;
  std::unique_ptr<Physics2D> physics_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<AudioMixer> audio_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<RenderSystem> render_;
  std::unique_ptr<SettingsStore> settings_;
};

}  // namespace eng
