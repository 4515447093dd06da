#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/Locks.h"
#include "game/common/MainScript.h"
#include "game/common/Names.h"
#include "game/common/Queries.h"
#include "game/placement/Interactable.h"

// The depth of carried objects: free objects that touch are drawn by their height (the lower
// stands in front), objects on a place take the place's order, and the order a touch competes by.

namespace game {

using eng::SceneObject;
using eng::SpriteRenderer;

// ---------------------------------------------------------------------------------------------
// The table of Interactables by object

namespace {
struct ByObject {
  std::unordered_map<const SceneObject*, Interactable*> table;
  uint64_t changes = 0;  // Interactables made or gone
  uint64_t seen = ~uint64_t{0};
};
ByObject& byObject() {
  static ByObject b;
  return b;
}
}  // namespace

Interactable::Counted::Counted() { ++byObject().changes; }
Interactable::Counted::Counted(const Counted&) { ++byObject().changes; }
Interactable::Counted::~Counted() { ++byObject().changes; }

Interactable* Interactable::On(const SceneObject* o) {
  if (!o) return nullptr;
  ByObject& b = byObject();
  // Any Interactable made or gone since (an object at a freed address, a component destroyed)
  // clears the table: answers are only kept while no Interactable changes.
  if (b.seen != b.changes) {
    b.table.clear();
    b.seen = b.changes;
  }
  auto [it, fresh] = b.table.try_emplace(o, nullptr);
  if (fresh || (it->second && it->second->pendingDestroy())) it->second = o->GetComponent<Interactable>();
  return it->second;
}

// ---------------------------------------------------------------------------------------------
// Depth

std::vector<SpriteRenderer*> Interactable::Renderers() const {
  return gameObject()->GetComponentsInChildren<SpriteRenderer>(true);
}

int Interactable::GetLowesetSortingOrder() const {
  auto rs = Renderers();
  if (rs.empty()) return 0;
  int low = rs[0]->sortingOrder;
  for (auto* r : rs) low = std::min(low, r->sortingOrder);
  return low;
}

int Interactable::GetHighestSortingOrder() const {
  auto rs = Renderers();
  if (rs.empty()) return 0;
  int high = rs[0]->sortingOrder;
  for (auto* r : rs) high = std::max(high, r->sortingOrder);
  return high;
}

int Interactable::GetHighestSortingOrderTapping() const {
  auto rs = Renderers();
  if (rs.empty()) return -100;  // nothing drawn: never competes for a touch
  int best = rs[0]->sortingOrder;
  for (auto* r : rs)
    if (!On(r->gameObject()) && r->color.a > 0) best = std::max(best, r->sortingOrder);
  return best;
}

void Interactable::ChangeMySortingOrderAccordingToGround(int l, const std::string& layer) {
  // The lowest order is read before the loop starts changing orders. With orders 3, 5, 8 and l =
  // 10 the renderers end at 10, 12 and 15.
  int low = GetLowesetSortingOrder();
  for (auto* r : Renderers()) {
    r->sortingLayerName = layer;
    r->sortingOrder = l + (r->sortingOrder - low);
  }
}

void Interactable::ChangeMySortingOrderAccordingToPlace(int l, const std::string& layer) {
  if (DragLock::selectedItem.get() == gameObject()) return;
  ChangeMySortingOrderAccordingToGround(l, layer);
}

void Interactable::ChangeMySortingOrderAccordingToWorld() {
  SceneObject* dragged = DragLock::selectedItem.get();
  std::vector<SceneObject*> group{gameObject()};
  // Membership by hash, order by the vector: the group is found in the same order as ever.
  std::unordered_set<const SceneObject*> members{gameObject()};
  auto inGroup = [&](SceneObject* o) { return members.count(o) != 0; };
  std::vector<eng::Collider2D*> hits;
  for (size_t i = 0; i < group.size(); ++i) {
    auto* box = group[i]->GetComponent<eng::BoxCollider2D>();
    if (!box) continue;
    hits.clear();
    eng::Physics2D::OverlapCollider(box, eng::LayerMask{}, hits);
    for (auto* c : hits) {
      SceneObject* o = c->gameObject();
      if (o == dragged) continue;
      auto* it = On(o);
      if (it && !it->ChildOfPAO && !inGroup(o)) {
        group.push_back(o);
        members.insert(o);
      }
    }
  }
  for (const auto& hit : eng::Physics2D::RaycastAll(Vec2Of(gameObject()->position()), {0, 1},
                                                    std::numeric_limits<float>::infinity(), QueryMask())) {
    SceneObject* o = hit.collider->gameObject();
    if (o == dragged || !On(o) || inGroup(o)) continue;
    group.push_back(o);
    members.insert(o);
  }
  int order = MainScript::instance ? MainScript::instance->minimumSortingOrderForScene : 0;
  // Highest first; at equal heights the one found first goes first.
  std::vector<std::pair<float, SceneObject*>> byHeight;
  byHeight.reserve(group.size());
  for (SceneObject* o : group) byHeight.emplace_back(o->position().y, o);
  std::stable_sort(byHeight.begin(), byHeight.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [height, o] : byHeight) {
    if (o != dragged) {
      auto* it = On(o);
      if (it && it->TakesPartInWorldSorting()) {
        it->ChangeMySortingOrderAccordingToGround(order, names::kDefaultSortingLayer);
        order = it->GetHighestSortingOrder() + 1;
      }
    }
  }
}

bool Interactable::TakesPartInWorldSorting() const {
  return !gameObject()->CompareTag(names::kCharacterTag) && !ChildOfPAO;
}

}  // namespace game
