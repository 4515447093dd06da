#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace eng {

class Component;
class SceneObject;

/// What the engine knows of a component class: its name, how to make one, how to find one on an
/// object (this class or one derived from it).
struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract classes
  std::function<Component*(const SceneObject&)> findOn;
  std::function<bool(const Component&)> isInstance;
};

/// Component classes by name, for the scene loader and the checker.
class ComponentRegistry {
 public:
  static void Add(const ComponentType* type);
  /// nullptr when no class has this name.
  static const ComponentType* Find(const std::string& name);
  static const std::vector<const ComponentType*>& All();
};

}  // namespace eng
