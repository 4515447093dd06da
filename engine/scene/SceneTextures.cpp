#include "engine/scene/SceneTextures.h"

#include <unordered_set>

#include "engine/assets/Prefab.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneBuild.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

namespace eng {

namespace {

/// Walks objects and every field of their components, gathering the textures of the sprites
/// those fields name (a sprite renderer's, a UI image's, a behaviour's other pictures: a garment,
/// a lamp switched on) and of the prefabs they name, each prefab once.
class Gatherer : public FieldVisitorBase {
 public:
  Gatherer(std::vector<std::string>& out, std::unordered_set<std::string>& seen) : out_(out), seen_(seen) {}
  void Walk(const SceneObject& object) {
    for (const auto& c : object.components()) c->Fields(*this);
    for (const auto& child : object.children()) Walk(*child);
  }
  void VisitAsset(const char*, AssetRefBase& asset) override {
    const std::string_view kind = asset.Kind();
    if (kind == Sprite::kAssetKind) {
      if (const Sprite* s = static_cast<AssetRef<Sprite>&>(asset).get(); s && !s->texture.empty())
        if (seen_.insert(s->texture).second) out_.push_back(s->texture);
    } else if (kind == Prefab::kAssetKind) {
      const Prefab* p = static_cast<AssetRef<Prefab>&>(asset).get();
      if (p && p->root && prefabs_.insert(p).second) Walk(*p->root);
    }
  }

 private:
  std::vector<std::string>& out_;
  std::unordered_set<std::string>& seen_;
  std::unordered_set<const Prefab*> prefabs_;
};

}  // namespace

std::vector<std::string> TexturesOfScene(const SceneManager& scenes, int buildIndex) {
  std::vector<std::string> out;
  if (buildIndex < 0 || buildIndex >= scenes.sceneCountInBuildSettings()) return out;
  const std::string& entry = scenes.buildList()[static_cast<size_t>(buildIndex)];
  if (entry.size() <= 5 || entry.compare(entry.size() - 5, 5, ".json") != 0) return out;
  SceneBuild build = SceneLoader::BuildAsset(entry);
  if (!build.ok()) return out;
  return TexturesOfBuild(build);
}

std::vector<std::string> TexturesOfBuild(const SceneBuild& build) {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  Gatherer gather(out, seen);
  for (const auto& root : build.roots) gather.Walk(*root);
  return out;
}

}  // namespace eng
