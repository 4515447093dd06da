/*
 * Turns a build index into a list of sprite texture paths by building the scene file detached and
 * walking each root depth first, with one set shared by all roots so that only the first use of a
 * path is listed.
 */
#include "engine/scene/SceneTextures.h"

#include <unordered_set>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneBuild.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIImage.h"

namespace eng {

namespace {
void Collect(const SceneObject& o, std::vector<std::string>& out, std::unordered_set<std::string>& seen) {
  auto add = [&](const AssetRef<Sprite>& s) {
    if (s && !s->texture.empty() && seen.insert(s->texture).second) out.push_back(s->texture);
  };
  for (const SpriteRenderer* r : o.GetComponents<SpriteRenderer>()) add(r->sprite);
  for (const UIImage* i : o.GetComponents<UIImage>()) add(i->sprite);
  for (const auto& child : o.children()) Collect(*child, out, seen);
}
}  // namespace

std::vector<std::string> TexturesOfScene(const SceneManager& scenes, int buildIndex) {
  std::vector<std::string> out;
  if (buildIndex < 0 || buildIndex >= scenes.sceneCountInBuildSettings()) return out;
  const std::string& entry = scenes.buildList()[static_cast<size_t>(buildIndex)];
  // The length test comes first because size() - 5 would wrap on a shorter name. "Level1.json" has
  // 11 characters and is compared from offset 6.
  if (entry.size() <= 5 || entry.compare(entry.size() - 5, 5, ".json") != 0) return out;
  SceneBuild build = SceneLoader::BuildAsset(entry);
  if (!build.ok()) return out;
  std::unordered_set<std::string> seen;
  for (const auto& root : build.roots) Collect(*root, out, seen);
  return out;
}

}  // namespace eng
