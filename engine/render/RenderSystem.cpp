#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

/// Box around an item's corners or vertices.
Bounds ItemBounds(const DrawItem& it) {
  if (it.primitive == DrawPrimitive::quad) {
    Bounds b{it.corners[0], it.corners[0]};
    for (int i = 1; i < 4; ++i) b.Encapsulate(it.corners[i]);
    return b;
  }
  if (it.vertices.empty()) return {};
  Bounds b{it.vertices[0].position, it.vertices[0].position};
  for (const DrawVertex& v : it.vertices) b.Encapsulate(v.position);
  return b;
}

}  // namespace

SortKey RenderSystem::KeyOf(const Record& rec) {
  return {static_cast<int>(rec.order >> 32), static_cast<int>(static_cast<uint32_t>(rec.order) ^ 0x80000000u),
          rec.hierarchy};
}

RenderSystem::RenderSystem(World& world) : world_(world) {}

RenderSystem::~RenderSystem() = default;

// ---------------------------------------------------------------------------------------------
// Contributors
// ---------------------------------------------------------------------------------------------

RenderSystem::ContributorId RenderSystem::AddContributor(Contributor contributor) {
  ContributorId id = nextId_++;
  // While contributors run, the list must not move under the one being called: queue the add.
  (callingContributors_ ? pendingContributors_ : contributors_)
      .push_back({id, std::move(contributor), false});
  return id;
}

void RenderSystem::RemoveContributor(ContributorId id) {
  auto mark = [id](std::vector<Entry>& list) {
    for (Entry& e : list)
      if (e.id == id) e.removed = true;
  };
  mark(contributors_);
  mark(pendingContributors_);
  if (!callingContributors_) PruneContributors();
}

void RenderSystem::PruneContributors() {
  for (Entry& e : pendingContributors_) contributors_.push_back(std::move(e));
  pendingContributors_.clear();
  std::erase_if(contributors_, [](const Entry& e) { return e.removed; });
}

size_t RenderSystem::contributorCount() const {
  size_t n = 0;
  for (const Entry& e : contributors_) n += e.removed ? 0 : 1;
  for (const Entry& e : pendingContributors_) n += e.removed ? 0 : 1;
  return n;
}

// ---------------------------------------------------------------------------------------------
// Building the list
// ---------------------------------------------------------------------------------------------

RenderSystem::Kind RenderSystem::KindOf(Component* c) {
  // A class that does not name itself inherits its base's name, and is then a kind of that base,
  // so the cached answer stays right for it.
  auto [it, inserted] = kinds_.try_emplace(c->TypeName(), Kind::other);
  if (inserted) {
    if (dynamic_cast<Renderer*>(c))
      it->second = Kind::renderer;
    else if (dynamic_cast<Camera*>(c))
      it->second = Kind::camera;
  }
  return it->second;
}

void RenderSystem::Collect(SceneObject* object, uint32_t& hierarchy) {
  if (!object->activeInHierarchy()) return;
  const uint32_t index = hierarchy++;
  for (const auto& c : object->components()) {
    if (!c->enabled() || c->pendingDestroy()) continue;
    switch (KindOf(c.get())) {
      case Kind::renderer: {
        auto* r = static_cast<Renderer*>(c.get());
        // Layer in the high half, the order's sign bit flipped so negative orders sort first.
        uint64_t packed = (static_cast<uint64_t>(static_cast<uint32_t>(r->sortingLayerIndex())) << 32) |
                          (static_cast<uint32_t>(r->sortingOrder) ^ 0x80000000u);
        records_.push_back({packed, static_cast<uint32_t>(records_.size()), index, r});
        break;
      }
      case Kind::camera:
        cameras_.push_back(static_cast<Camera*>(c.get()));
        break;
      case Kind::other:
        break;
    }
  }
  for (const auto& child : object->children()) Collect(child.get(), hierarchy);
}

uint32_t RenderSystem::HierarchyIndex(const SceneObject* object) const {
  // The same depth-first count over active objects that BuildDrawList uses.
  uint32_t count = 0;
  bool found = false;
  auto walk = [&](auto& self, const SceneObject* o) -> void {
    if (found) return;
    if (o == object) {
      found = true;
      return;
    }
    if (!o->activeInHierarchy()) return;
    ++count;
    for (const auto& ch : o->children()) self(self, ch.get());
  };
  for (const auto& r : world_.roots()) walk(walk, r.get());
  return count;
}

void RenderSystem::EmitRenderer(const Record& rec, bool cull, const Bounds& view) {
  const size_t first = list_.size();
  const Renderer* r = rec.renderer;
  r->Emit(list_, KeyOf(rec));
  if (!cull || list_.size() == first) return;
  Bounds box = ItemBounds(list_[first]);
  for (size_t i = first + 1; i < list_.size(); ++i) {
    Bounds b = ItemBounds(list_[i]);
    box.Encapsulate(b.min);
    box.Encapsulate(b.max);
  }
  if (!box.Intersects(view)) {
    list_.Truncate(first);
    ++culled_;
  }
}

const DrawList& RenderSystem::BuildDrawList() {
  list_.Clear();
  culled_ = 0;

  // One walk finds the renderers and the cameras, in hierarchy order.
  records_.clear();
  cameras_.clear();
  uint32_t hierarchy = 0;
  for (const auto& root : world_.roots()) Collect(root.get(), hierarchy);
  std::sort(records_.begin(), records_.end(), [](const Record& a, const Record& b) {
    return a.order != b.order ? a.order < b.order : a.seq < b.seq;
  });

  // The main camera as Camera::main() picks it: the first tagged "MainCamera", else the first.
  const Camera* cam = cameras_.empty() ? nullptr : cameras_.front();
  for (const Camera* c : cameras_)
    if (c->gameObject()->CompareTag("MainCamera")) {
      cam = c;
      break;
    }
  CameraView& view = list_.camera;
  view = {};
  view.screenWidth = std::max(world_.screenWidth(), 1);
  view.screenHeight = std::max(world_.screenHeight(), 1);
  if (cam) {
    view.valid = true;
    view.world = cam->ViewBounds();
    view.background = cam->backgroundColor;
  }
  const bool cull = culling_ && view.valid;

  // Contributors write into a staging list whose world items are merged into the sorted world.
  staged_.Clear();
  staged_.camera = view;
  callingContributors_ = true;
  for (size_t i = 0; i < contributors_.size(); ++i)
    if (!contributors_[i].removed) contributors_[i].fn(staged_);
  callingContributors_ = false;
  PruneContributors();

  stagedWorld_.clear();
  for (uint32_t i = 0; i < staged_.size(); ++i)
    if (!staged_[i].screenSpace) stagedWorld_.push_back(i);
  std::stable_sort(stagedWorld_.begin(), stagedWorld_.end(),
                   [this](uint32_t a, uint32_t b) { return staged_[a].key < staged_[b].key; });

  // Merge: at equal keys the scene's renderers draw first.
  size_t r = 0, s = 0;
  while (r < records_.size() || s < stagedWorld_.size()) {
    if (s == stagedWorld_.size() ||
        (r < records_.size() && !(staged_[stagedWorld_[s]].key < KeyOf(records_[r])))) {
      EmitRenderer(records_[r++], cull, view.world);
    } else {
      list_.Add() = staged_[stagedWorld_[s++]];
    }
  }
  // Screen-space items over the world, in the order they were added.
  for (const DrawItem& it : staged_)
    if (it.screenSpace) list_.Add() = it;
  return list_;
}

void RenderSystem::WarmTextures(const std::vector<std::string>& paths) {
  for (const std::string& p : paths)
    if (!p.empty() && warmSeen_.insert(p).second) warm_.push_back(p);
}

bool RenderSystem::NextWarmTexture(std::string& path) {
  if (warmNext_ >= warm_.size()) {
    warm_.clear();
    warmSeen_.clear();
    warmNext_ = 0;
    return false;
  }
  path = warm_[warmNext_++];
  return true;
}

}  // namespace eng
