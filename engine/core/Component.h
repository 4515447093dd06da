#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace eng {

class SceneObject;
class Collider2D;
class World;

/// Put in the body of every concrete component class: names the class, makes copies and tells
/// the engine which per-frame hooks the class overrides (see Component::FrameHooks).
#define ENG_COMPONENT(Type)                                                                          \
 public:                                                                                             \
  static constexpr const char* kTypeName = #Type;                                                    \
  const char* TypeName() const override { return kTypeName; }                                        \
  std::unique_ptr<::eng::Component> Clone() const override { return std::make_unique<Type>(*this); } \
  uint8_t FrameHooks() const override {                                                              \
    /* A class derived from this one without the macro may override anything: call every hook. */    \
    return typeid(*this) == typeid(Type) ? ::eng::FrameHooksOf<Type>() : ::eng::kAllFrameHooks;      \
  }

/// Put in the body of an abstract component class (a base others derive from).
#define ENG_ABSTRACT_COMPONENT(Type) \
 public:                             \
  static constexpr const char* kTypeName = #Type;

/// Something attached to a scene object. Behaviours override the life-cycle hooks; the engine
/// calls them in the documented frame order:
///   Awake (when the object is first active in the hierarchy, enabled or not),
///   OnEnable (each time it becomes active and enabled), Start (before its first Update),
///   FixedUpdate / triggers (fixed steps), OnMouseDown / Drag / Up (its own collider pressed),
///   Update, LateUpdate, OnDisable (each time it stops being active and enabled),
///   OnDestroy (when destroyed, if it was ever awake).
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  virtual const char* TypeName() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;
  /// Lists the fields a scene file may set. Derived classes call their base's Fields first.
  virtual void Fields(FieldVisitor&) {}
  /// Which hooks this object's class overrides: FixedUpdate / Update / LateUpdate
  /// (kFixedUpdateHook, kUpdateHook, kLateUpdateHook) and the trigger hooks (kTriggerEnterExitHook,
  /// kTriggerStayHook). The
  /// engine only walks, each frame, the components whose hook does something, and the physics
  /// world skips trigger contacts of objects where no component listens, so a room of sprites
  /// and colliders costs no empty calls. ENG_COMPONENT answers for its class; anything unsure
  /// answers "all", which is always correct.
  virtual uint8_t FrameHooks() const;

  SceneObject* gameObject() const { return owner_; }
  bool enabled() const { return enabled_; }
  /// Enables or disables; OnEnable / OnDisable run at once when the object is active.
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // --- timed sequences and scheduled own operations ---
  /// Starts a timed sequence owned by this component (see Sequence).
  SequenceId StartSequence(Sequence seq);
  void StopSequence(SequenceId id);
  void StopAllSequences();
  /// Calls an own operation after `delay` seconds of game time (every `repeat` seconds after that
  /// when repeat > 0). Stopped only by CancelInvoke or by destruction.
  template <class C>
  void Invoke(void (C::*fn)(), float delay, float repeat = -1) {
    C* self = static_cast<C*>(this);
    ScheduleCall(
        MakeInvokeKey(fn), delay, [self, fn] { (self->*fn)(); }, repeat);
  }
  template <class C>
  void CancelInvoke(void (C::*fn)()) {
    InvokeKey key = MakeInvokeKey(fn);
    CancelCalls(&key);
  }
  void CancelInvoke() { CancelCalls(nullptr); }
  template <class C>
  bool IsInvoking(void (C::*fn)()) const {
    InvokeKey key = MakeInvokeKey(fn);
    return HasCalls(&key);
  }

  // --- life cycle hooks ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  /// Press, drag and release of a collider on this component's own object.
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}
  /// An animation clip event on this object names an operation; behaviours that offer operations
  /// to clips match `operation` here and ignore names they do not know.
  virtual void OnAnimationEvent(const std::string& /*operation*/, const std::string& /*argument*/) {}

  /// True once Awake ran / Start ran (engine bookkeeping, readable by tests).
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool pendingDestroy() const { return pendingDestroy_; }

 private:
  friend class World;
  friend class SceneObject;
  void ScheduleCall(const InvokeKey& key, float delay, std::function<void()> fn, float repeat);
  void CancelCalls(const InvokeKey* key);
  bool HasCalls(const InvokeKey* key) const;

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable delivered and OnDisable not yet
  bool pendingDestroy_ = false;
  bool registered_ = false;            // in the engine's per-hook update lists
  uint8_t hooks_ = 0;                  // FrameHooks(), read once when registered
  uint32_t hookIndex_[3] = {0, 0, 0};  // position in each per-hook list the component is in
};

/// Plain name for game behaviours.
using Behaviour = Component;

/// Bits of Component::FrameHooks().
inline constexpr uint8_t kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;
/// OnTriggerEnter2D or OnTriggerExit2D; OnTriggerStay2D (handed out every fixed step of every
/// lasting pair, so only to objects where a component listens for it); either.
inline constexpr uint8_t kTriggerEnterExitHook = 8, kTriggerStayHook = 16;
inline constexpr uint8_t kTriggerHooks = kTriggerEnterExitHook | kTriggerStayHook;
inline constexpr uint8_t kAllFrameHooks = kFixedUpdateHook | kUpdateHook | kLateUpdateHook | kTriggerHooks;

/// The hooks class T overrides, found at compile time: `&T::Update` names Component's own
/// function exactly when neither T nor a base between overrides it. A hook that cannot be named
/// from here (a private override, an overload set) counts as overridden.
template <class T>
constexpr uint8_t FrameHooksOf() {
  using Hook = void (Component::*)();
  using TriggerHook = void (Component::*)(Collider2D*);
  uint8_t hooks = 0;
  if constexpr (
      !requires { requires std::is_same_v<decltype(&T::OnTriggerEnter2D), TriggerHook>; } ||
      !requires { requires std::is_same_v<decltype(&T::OnTriggerExit2D), TriggerHook>; })
    hooks |= kTriggerEnterExitHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerStay2D), TriggerHook>; })
    hooks |= kTriggerStayHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Hook>; })
    hooks |= kFixedUpdateHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Hook>; }) hooks |= kUpdateHook;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Hook>; })
    hooks |= kLateUpdateHook;
  return hooks;
}

}  // namespace eng
