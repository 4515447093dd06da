#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class World;

/// A node of the scene graph: name, tag, physics layer, active flag, parent, ordered children,
/// a local pose (position, rotation, scale) with the world pose derived from the parents, and
/// components. Objects are made by the World (CreateObject, Instantiate) and destroyed through it.
class SceneObject : public Object {
 public:
  explicit SceneObject(std::string name = "Object");
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  // --- activity ---
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates; Awake / OnEnable / OnDisable of the subtree run at once.
  void SetActive(bool active);
  bool CompareTag(const std::string& t) const { return tag == t; }
  /// True for objects of the running scene (false for templates held outside it).
  bool inWorld() const { return inWorld_; }
  bool pendingDestroy() const { return pendingDestroy_; }

  // --- hierarchy ---
  SceneObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  /// Re-parents (nullptr: to the scene root). With worldPositionStays the world pose is kept.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  /// Appends a detached tree as the last child of this detached object (how scene and prefab files
  /// build their templates). Refused with a log error, returning nullptr, when either is in the scene.
  SceneObject* AddDetachedChild(std::unique_ptr<SceneObject> child);
  /// Child by relative path "A/B" (names), or nullptr.
  SceneObject* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  /// True when this is `other` or one of its descendants.
  bool IsChildOf(const SceneObject* other) const;
  SceneObject* root();
  /// "/Root/Child/Grandchild".
  std::string Path() const;

  // --- pose ---
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p);
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s);

  Vec3 position() const;
  void SetPosition(const Vec3& p);
  Quat rotation() const;
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
  /// World scale (product of the local scales up the chain).
  Vec3 lossyScale() const;
  const Mat4& localToWorld() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  /// Bumped whenever this object's world pose may have changed (colliders and renderers cache on it).
  uint64_t poseVersion() const;
  /// Bumped whenever any object's world pose may have changed: caches over many objects (the
  /// physics grid) skip their rescan while it stands still.
  static uint64_t poseEpoch();
  /// Counted: while at least one watch stands, each pose change of this object puts its id on a
  /// process-wide list, so a cache over a few objects among many (the physics world watches the
  /// objects of its colliders) refreshes only those that moved instead of rescanning them all.
  void WatchPose(bool watch);
  /// Moves the ids of watched objects whose pose may have changed since the last call into
  /// `out` (appended; repeats and ids of objects gone since are possible) and empties the list.
  /// Returns false when the list grew too long and was dropped: then any watched object may have
  /// moved. The physics world is its one reader.
  static bool TakePoseChanges(std::vector<ObjectId>& out);

  // --- components ---
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponent(std::move(c));
    return raw;
  }
  /// Adds a component; on an active object its Awake and OnEnable run at once.
  Component* AddComponent(std::unique_ptr<Component> c);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// The union of Component::FrameHooks() of every component ever added here (never narrowed
  /// when one goes): a clear bit means no component on the object has that hook.
  uint8_t componentHooks() const { return componentHooks_; }
  /// Bumped when an object of the running scene gains a trigger hook it had none of (a listener
  /// added at run time): the physics world then looks for every pair again.
  static uint64_t triggerHooksEpoch() { return HooksEpoch(); }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy()) out.push_back(t);
    return out;
  }
  /// First T on this object or a descendant, depth first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && inWorld_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// First T on this object or an ancestor.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (includeInactive || o->activeInHierarchy_ || !o->inWorld_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

 private:
  friend class World;
  static uint64_t& HooksEpoch() {
    static uint64_t epoch = 0;
    return epoch;
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && inWorld_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy()) out.push_back(t);
    for (const auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  void MarkDirty();
  void RefreshActive(bool parentActive, std::vector<SceneObject*>& activated,
                     std::vector<SceneObject*>& deactivated);

  // What per-frame walks over many objects read (the parent chain, the flags, the pose version,
  // the lists) comes first and together, so each object costs them one or two cache lines.
  SceneObject* parent_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool inWorld_ = false;
  bool pendingDestroy_ = false;
  bool keepOnLoad_ = false;
  mutable bool dirty_ = true;
  uint8_t componentHooks_ = 0;
  uint32_t poseWatches_ = 0;
  mutable uint64_t poseVersion_ = 1;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_{1.0f};
};

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

/// The ComponentType of class T (made on first use).
template <class T>
const ComponentType* ComponentTypeOf() {
  static const ComponentType type = [] {
    ComponentType t;
    t.name = T::kTypeName;
    if constexpr (!std::is_abstract_v<T>) t.create = [] { return std::unique_ptr<Component>(new T()); };
    t.findOn = [](const SceneObject& o) -> Component* { return o.GetComponent<T>(); };
    t.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    return t;
  }();
  return &type;
}

/// Makes a component class known by name to scene files: one line in its .cpp.
#define ENG_REGISTER_COMPONENT(Type) ENG_REGISTER_COMPONENT_AT(Type, __LINE__)
#define ENG_REGISTER_COMPONENT_AT(Type, line) ENG_REGISTER_COMPONENT_NAMED(Type, line)
#define ENG_REGISTER_COMPONENT_NAMED(Type, line) \
  static const bool eng_registered_##line =      \
      (::eng::ComponentRegistry::Add(::eng::ComponentTypeOf<Type>()), true)

}  // namespace eng
