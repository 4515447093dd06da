#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Current.h"
#include "engine/render/DrawList.h"

namespace eng {

class World;
class Camera;
class Component;
class Renderer;
class SceneObject;

/// Builds the frame's draw list: every enabled renderer on an active object, sorted by
/// (sorting layer, sorting order, hierarchy order), then the items of the contributors (particles,
/// UI). Owned by the top-level engine; reached through RenderSystem::Current().
/// One live instance at a time, reached below the top-level engine through Current().
class RenderSystem : public CurrentSlot<RenderSystem> {
 public:
  using ContributorId = uint64_t;
  using Contributor = std::function<void(DrawList&)>;

  explicit RenderSystem(World& world);
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;
  ~RenderSystem();

  /// Adds a function called by every BuildDrawList to append items (world items carry their own
  /// SortKey and are merged into the sorted world; screen-space items go last, in the order added).
  /// Returns a token for RemoveContributor; the owner removes it before it goes away.
  ContributorId AddContributor(Contributor contributor);
  /// Removes a contributor; unknown or already removed tokens are ignored. Safe inside a contributor.
  void RemoveContributor(ContributorId id);

  /// Builds and returns this frame's list; the reference is valid until the next BuildDrawList.
  /// The backend calls it once after each Engine::Step (never from inside a contributor).
  const DrawList& BuildDrawList();
  /// The list of the last BuildDrawList.
  const DrawList& drawList() const { return list_; }

  /// Depth-first position of `object` among the scene's objects (the hierarchy part of a SortKey);
  /// walks the tree, so call it once per contributor per frame, not per item.
  uint32_t HierarchyIndex(const SceneObject* object) const;

  /// Number of live contributors.
  size_t contributorCount() const;

  /// Skips renderers whose items lie wholly outside the camera view (on by default; only when
  /// the scene has a camera).
  void SetCulling(bool on) { culling_ = on; }
  /// Number of renderers skipped by the last build because they lay outside the camera view.
  size_t culledCount() const { return culled_; }

  /// Asks the backend to load these textures (DrawItem::texture paths) ahead of their first draw,
  /// a few each frame while it has time: a scene about to replace this one. Paths already waiting
  /// are dropped; once the queue has run dry a path may be asked for again (the backend may have
  /// let it go since).
  void WarmTextures(const std::vector<std::string>& paths);
  /// The next texture to load ahead, in request order; false when none is waiting.
  bool NextWarmTexture(std::string& path);
  size_t warmPending() const { return warm_.size() - warmNext_; }
  /// The textures asked for that wait for their turn, in request order.
  std::vector<std::string> WarmWaiting() const {
    return {warm_.begin() + static_cast<std::ptrdiff_t>(warmNext_), warm_.end()};
  }

 private:
  std::vector<std::string> warm_;
  size_t warmNext_ = 0;
  std::unordered_set<std::string> warmSeen_;

  struct Record {
    uint64_t order;  // layer and sorting order packed so one compare sorts both
    uint32_t seq;    // collection order = hierarchy order; breaks ties
    uint32_t hierarchy;
    Renderer* renderer;
  };
  struct Entry {
    ContributorId id;
    Contributor fn;
    bool removed;
  };
  enum class Kind : uint8_t { other, renderer, camera };
  Kind KindOf(Component* c);
  static SortKey KeyOf(const Record& rec);
  void Collect(SceneObject* object, uint32_t& hierarchy);
  void EmitRenderer(const Record& rec, bool cull, const Bounds& view);
  void PruneContributors();

  World& world_;
  DrawList list_;
  DrawList staged_;  // contributors write here, then it is merged into list_
  std::vector<Record> records_;
  std::vector<Camera*> cameras_;
  // What each component class is, keyed by its type name: one dynamic_cast per class, not per
  // component per frame.
  std::unordered_map<const char*, Kind> kinds_;
  std::vector<uint32_t> stagedWorld_;
  std::vector<Entry> contributors_;
  std::vector<Entry> pendingContributors_;  // added while contributors were running
  bool callingContributors_ = false;
  bool culling_ = true;
  ContributorId nextId_ = 1;
  size_t culled_ = 0;
};

}  // namespace eng
