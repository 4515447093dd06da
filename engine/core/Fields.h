#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Component;
class SceneObject;
struct ComponentType;

/// A set of physics layers: defined by the physics layer (engine/physics/LayerMask.h). The
/// visitor only names it, so a physics component can list a mask field like any other and the
/// loader, checker, copies and dump (all above physics) read and write it.
struct LayerMask;

/// Names of an enumeration's members, in value order starting at 0. Specialise for each enum
/// that appears in a field: `template <> struct EnumNames<lockerState> { static constexpr ... }`.
template <class E>
struct EnumNames;

/// An asset field: a path under assets/ and the loaded asset (shared, read-only).
class AssetRefBase {
 public:
  virtual ~AssetRefBase() = default;
  /// "sprite", "clip", "anim", "prefab", "font", ...
  virtual const char* Kind() const = 0;
  /// Loads `path` through the loader registered for the kind; false (and empty) when it fails.
  virtual bool Load(const std::string& path) = 0;
  const std::string& path() const { return path_; }

 protected:
  std::string path_;
};

/// Loaders for asset kinds, registered by the subsystem that owns the kind.
class AssetLoaders {
 public:
  using Loader = std::function<std::shared_ptr<const void>(const std::string& path)>;
  static void Set(const std::string& kind, Loader loader);
  static std::shared_ptr<const void> Load(const std::string& kind, const std::string& path);
};

/// Each asset type T names its kind with `static constexpr const char* kAssetKind`.
template <class T>
class AssetRef : public AssetRefBase {
 public:
  AssetRef() = default;
  AssetRef(std::shared_ptr<const T> asset, std::string path = {}) : asset_(std::move(asset)) {
    path_ = std::move(path);
  }
  const char* Kind() const override { return T::kAssetKind; }
  bool Load(const std::string& path) override {
    path_ = path;
    asset_ = std::static_pointer_cast<const T>(AssetLoaders::Load(T::kAssetKind, path));
    return asset_ != nullptr;
  }
  const T* get() const { return asset_.get(); }
  const T* operator->() const { return asset_.get(); }
  const T& operator*() const { return *asset_; }
  const std::shared_ptr<const T>& shared() const { return asset_; }
  explicit operator bool() const { return asset_ != nullptr; }
  bool operator==(const AssetRef& o) const { return asset_ == o.asset_; }

 private:
  std::shared_ptr<const T> asset_;
};

/// Access to a list field without knowing its element type.
struct ListAccess {
  std::function<size_t()> size;
  std::function<void(size_t)> resize;
  /// Visits element i under an empty name.
  std::function<void(size_t, class FieldVisitor&)> element;
};

/// Walks a component's fields. Each component lists its fields once, in `Fields(FieldVisitor&)`;
/// the scene loader, the checker, the state dump and copies of templates all go through it.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(const char* name, bool& v) = 0;
  virtual void Visit(const char* name, int& v) = 0;
  virtual void Visit(const char* name, float& v) = 0;
  virtual void Visit(const char* name, std::string& v) = 0;
  virtual void Visit(const char* name, Vec2& v) = 0;
  virtual void Visit(const char* name, Vec3& v) = 0;
  virtual void Visit(const char* name, Color& v) = 0;
  virtual void Visit(const char* name, LayerMask& v) = 0;
  /// `type` is the component type the reference names, or nullptr for a scene object.
  virtual void VisitRef(const char* name, RefBase& ref, const ComponentType* type) = 0;
  virtual void VisitAsset(const char* name, AssetRefBase& asset) = 0;
  /// `value` indexes `names`.
  virtual void VisitEnum(const char* name, int& value, std::span<const char* const> names) = 0;
  virtual void VisitList(const char* name, ListAccess& list) = 0;

  /// The one entry point components call: dispatches on the field's type.
  template <class T>
  void Field(const char* name, T& v);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
const ComponentType* ComponentTypeOf();

template <class T>
void FieldVisitor::Field(const char* name, T& v) {
  if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    if constexpr (std::is_same_v<Target, SceneObject>) {
      VisitRef(name, v, nullptr);
    } else {
      VisitRef(name, v, ComponentTypeOf<Target>());
    }
  } else if constexpr (std::is_base_of_v<AssetRefBase, T>) {
    VisitAsset(name, v);
  } else if constexpr (std::is_enum_v<T>) {
    int value = static_cast<int>(v);
    VisitEnum(name, value, std::span<const char* const>(EnumNames<T>::names));
    v = static_cast<T>(value);
  } else if constexpr (IsVector<T>::value) {
    ListAccess access{[&v] { return v.size(); }, [&v](size_t n) { v.resize(n); },
                      [&v](size_t i, FieldVisitor& visitor) {
                        if constexpr (std::is_same_v<T, std::vector<bool>>) {
                          bool b = v[i];
                          visitor.Visit("", b);
                          v[i] = b;
                        } else {
                          visitor.Field("", v[i]);
                        }
                      }};
    VisitList(name, access);
  } else {
    Visit(name, v);
  }
}

/// A visitor that ignores everything; override only what you need.
class FieldVisitorBase : public FieldVisitor {
 public:
  void Visit(const char*, bool&) override {}
  void Visit(const char*, int&) override {}
  void Visit(const char*, float&) override {}
  void Visit(const char*, std::string&) override {}
  void Visit(const char*, Vec2&) override {}
  void Visit(const char*, Vec3&) override {}
  void Visit(const char*, Color&) override {}
  void Visit(const char*, LayerMask&) override {}
  void VisitRef(const char*, RefBase&, const ComponentType*) override {}
  void VisitAsset(const char*, AssetRefBase&) override {}
  void VisitEnum(const char*, int&, std::span<const char* const>) override {}
  /// Lists are walked element by element by default.
  void VisitList(const char*, ListAccess& list) override {
    for (size_t i = 0, n = list.size(); i < n; ++i) list.element(i, *this);
  }
};

}  // namespace eng
