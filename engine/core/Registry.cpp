/*
 * Holds the process-wide tables of component types and asset loaders. Each table is built on first
 * use, so static initialisers elsewhere can register in whatever order they run.
 */
#include <map>

#include "engine/core/ComponentType.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
std::vector<const ComponentType*>& Types() {
  static std::vector<const ComponentType*> types;
  return types;
}
std::map<std::string, AssetLoaders::Loader>& Loaders() {
  static std::map<std::string, AssetLoaders::Loader> loaders;
  return loaders;
}
}  // namespace

// The first type with a given name stays and later ones are ignored. Only the pointer is kept, so
// the type must outlive its use here.
void ComponentRegistry::Add(const ComponentType* type) {
  for (const auto* t : Types())
    if (t == type || t->name == type->name) return;
  Types().push_back(type);
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
  for (const auto* t : Types())
    if (t->name == name) return t;
  return nullptr;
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
