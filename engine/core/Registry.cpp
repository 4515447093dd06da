#include <map>
#include <unordered_map>

#include "engine/core/ComponentType.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
std::vector<const ComponentType*>& Types() {
  static std::vector<const ComponentType*> types;
  return types;
}
// The same types by name: the scene loader and the scene rules look a type up for every component
// of a file, hundreds of times a load.
std::unordered_map<std::string, const ComponentType*>& ByName() {
  static std::unordered_map<std::string, const ComponentType*> byName;
  return byName;
}
std::map<std::string, AssetLoaders::Loader>& Loaders() {
  static std::map<std::string, AssetLoaders::Loader> loaders;
  return loaders;
}
}  // namespace

void ComponentRegistry::Add(const ComponentType* type) {
  if (!ByName().try_emplace(type->name, type).second) return;
  Types().push_back(type);
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
  const auto& byName = ByName();
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second;
}

const std::vector<const ComponentType*>& ComponentRegistry::All() { return Types(); }

// Unlike Add, setting a kind again replaces its loader.
void AssetLoaders::Set(const std::string& kind, Loader loader) { Loaders()[kind] = std::move(loader); }

std::shared_ptr<const void> AssetLoaders::Load(const std::string& kind, const std::string& path) {
  auto it = Loaders().find(kind);
  if (it == Loaders().end()) {
    Log::Error("no loader for assets of kind '" + kind + "' (" + path + ")");
    return nullptr;
  }
  // A null result from the loader passes through without a log line here.
  return it->second(path);
}

}  // namespace eng
