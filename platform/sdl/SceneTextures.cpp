#include "platform/sdl/SceneTextures.h"

#include <algorithm>
#include <unordered_set>

#include "engine/Engine.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureIds.h"
#include "platform/sdl/DrawListRenderer.h"
#include "platform/sdl/TextureCache.h"

namespace eng::sdl {

namespace {

/// Walks objects and the fields of their components, gathering sprite textures.
class Gatherer : public FieldVisitorBase {
 public:
  void Walk(const SceneObject& object) {
    for (const auto& c : object.components()) c->Fields(*this);
    for (const auto& child : object.children()) Walk(*child);
  }
  void VisitAsset(const char*, AssetRefBase& asset) override {
    const std::string_view kind = asset.Kind();
    if (kind == Sprite::kAssetKind) {
      if (const Sprite* s = static_cast<AssetRef<Sprite>&>(asset).get(); s && !s->texture.empty())
        ids.push_back(s->textureId());
    } else if (kind == Prefab::kAssetKind) {
      const Prefab* p = static_cast<AssetRef<Prefab>&>(asset).get();
      // A prefab is walked once, however many fields name it (and even when it names itself).
      if (p && p->root && prefabs_.insert(p).second) Walk(*p->root);
    }
  }
  std::vector<uint32_t> ids;

 private:
  // Shared by the whole gather, across roots. An entry goes in before its tree is walked, so a
  // prefab cycle such as A, B, A stops at the second A.
  std::unordered_set<const Prefab*> prefabs_;
};

}  // namespace

std::vector<uint32_t> SceneTextures(const Engine& engine) {
  Gatherer g;
  for (const auto& root : engine.roots()) g.Walk(*root);
  // `unique` drops only neighbouring repeats, hence the sort: 7, 3, 7 becomes 3, 7, 7 and then 3,
  // 7.
  std::sort(g.ids.begin(), g.ids.end());
  g.ids.erase(std::unique(g.ids.begin(), g.ids.end()), g.ids.end());
  return g.ids;
}

void ReadyTexturesForNewScene(TextureCache& textures, Engine& engine, const DrawList& list, int pixelHeight) {
  textures.SetPixelsPerUnit(DrawListRenderer::PixelsPerUnit(list, pixelHeight));
  std::vector<uint32_t> keep = SceneTextures(engine);
  textures.Preload(keep);
  for (const std::string& path : engine.render().WarmWaiting()) keep.push_back(TextureIds::Of(path));
  // The scene left behind gives its pictures back over the next frames (LetGoSome), not in this one.
  textures.KeepOnlyLater(keep);
  // The sprites of this first frame are drawn from copies at their sizes from the start.
  textures.MakeCopiesInNextFrame();
}

}  // namespace eng::sdl
