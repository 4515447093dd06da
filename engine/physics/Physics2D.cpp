#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UISystem.h"

namespace eng {
namespace {

// A hint to start loading memory a loop will read a few steps later: the colliders of a large
// room are spread over the heap, and walking them one wait at a time is what makes it slow.
inline void PrefetchCollider(const Collider2D* c) {
#if defined(__GNUC__)
  const char* p = reinterpret_cast<const char*>(c);
  __builtin_prefetch(p);
  __builtin_prefetch(p + 64);
  __builtin_prefetch(p + 128);
  __builtin_prefetch(p + 192);
#else
  (void)c;
#endif
}
constexpr size_t kPrefetchAhead = 8;

void SortByCreation(std::vector<Collider2D*>& v) {
  std::sort(v.begin(), v.end(),
            [](const Collider2D* a, const Collider2D* b) { return a->creationOrder() < b->creationOrder(); });
}

bool InMask(const Collider2D* c, LayerMask mask) { return mask.Contains(c->gameObject()->layer); }

// Sibling indices from the root down: comparing two paths tells which object comes later in the
// hierarchy (a parent comes before its children).
std::vector<int> HierarchyPath(const SceneObject* o) {
  std::vector<int> path;
  for (; o; o = o->parent()) path.push_back(o->GetSiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

// How an object ranks for a press at `p`: whether one of its pictures (the enabled sprite renderers
// on the object or its active children) covers `p`, then the (sorting layer index, sorting order)
// of the topmost of them. So an object that draws at the press point is above one whose collider
// only reaches there (a patch's tall watering box behind a fence); otherwise the topmost picture
// decides, as it always did; objects without a picture rank below every drawn object.
std::tuple<bool, int, int> DrawRank(const SceneObject* o, Vec2 p) {
  bool covers = false;
  std::pair<int, int> top{-1, std::numeric_limits<int>::min()};
  for (const SpriteRenderer* r : o->GetComponentsInChildren<SpriteRenderer>()) {
    if (!r->enabled()) continue;
    covers = covers || r->bounds().Contains(p);
    top = std::max(top, std::pair<int, int>(r->sortingLayerIndex(), r->sortingOrder));
  }
  return {covers, top.first, top.second};
}

}  // namespace

Physics2D::Physics2D(World& world) : world_(world) {
  // Changes listed before this world existed are not its own; the first Refresh checks everything.
  SceneObject::TakePoseChanges(moved_);
  moved_.clear();
}

Physics2D::~Physics2D() {
  // Colliders that outlive the world (teardown order) must not call back into it.
  for (Collider2D* c : slots_)
    if (c) {
      if (SceneObject* o = c->gameObject()) o->WatchPose(false);
      c->world_ = nullptr;
      c->proxy_ = -1;
    }
}

// ---------------------------------------------------------------------------------------------
// Collider bookkeeping

void Physics2D::AddCollider(Collider2D* c) {
  if (c->world_ == this) return;
  if (c->world_) c->world_->RemoveCollider(c);
  int id;
  if (!freeSlots_.empty()) {
    id = freeSlots_.back();
    freeSlots_.pop_back();
    slots_[id] = c;
  } else {
    id = static_cast<int>(slots_.size());
    slots_.push_back(c);
  }
  c->world_ = this;
  c->proxy_ = id;
  c->gameObject()->WatchPose(true);
  c->RefreshShape();
  grid_.Set(id, c->shape_.bounds());
  c->gridStale_ = false;
  MarkChanged(id);
  wasTrigger_[static_cast<size_t>(id)] = c->isTrigger;
}

void Physics2D::MarkChanged(int id) {
  const size_t i = static_cast<size_t>(id);
  if (i >= changed_.size()) {
    changed_.resize(i + 1, 0);
    wasTrigger_.resize(i + 1, 0);
  }
  if (changed_[i]) return;
  changed_[i] = 1;
  changedIds_.push_back(id);
}

void Physics2D::RemoveCollider(Collider2D* c) {
  if (c->world_ != this) return;
  int id = c->proxy_;
  if (id >= 0 && static_cast<size_t>(id) < slots_.size() && slots_[id] == c) {
    grid_.Remove(id);
    slots_[id] = nullptr;
    freeSlots_.push_back(id);
    MarkChanged(id);  // its pairs end; a collider taking the id later starts afresh
  }
  if (SceneObject* o = c->gameObject()) o->WatchPose(false);
  c->world_ = nullptr;
  c->proxy_ = -1;
}

void Physics2D::Refresh(bool force) {
  if (SceneObject::triggerHooksEpoch() != seenHooksEpoch_) {
    // Someone started listening for triggers at run time: pairs skipped for want of a listener
    // may count now, so every collider looks for its pairs again.
    seenHooksEpoch_ = SceneObject::triggerHooksEpoch();
    for (size_t id = 0; id < slots_.size(); ++id)
      if (slots_[id]) MarkChanged(static_cast<int>(id));
  }
  uint64_t pose = SceneObject::poseEpoch(), edits = ShapeEdits::count();
  int64_t frame = Time::frameCount();
  if (!force && pose == seenPoseEpoch_ && edits == seenEdits_ && frame == seenFrame_) return;
  // Objects that moved: their colliders are rebuilt first, so the scan below need not read any
  // object. An overflowed list (or a fresh world) means every pose is checked instead.
  moved_.clear();
  const bool listed = SceneObject::TakePoseChanges(moved_) && !rescanPoses_;
  rescanPoses_ = false;
  if (listed) {
    for (ObjectId oid : moved_) {
      // Ids on the list are scene objects' ids, and an id never names a different object.
      auto* o = static_cast<SceneObject*>(Object::Find(oid));
      if (!o) continue;
      for (const auto& comp : o->components())
        if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->world_ == this) RefreshOne(c, true);
    }
  }
  for (size_t id = 0; id < slots_.size(); ++id) {
    if (id + kPrefetchAhead < slots_.size())
      if (const Collider2D* ahead = slots_[id + kPrefetchAhead]) PrefetchCollider(ahead);
    Collider2D* c = slots_[id];
    if (!c) continue;
    RefreshOne(c, !listed);
    // The flag is a plain field: a write to it leaves no other trace.
    if (static_cast<bool>(wasTrigger_[id]) != c->isTrigger) {
      wasTrigger_[id] = c->isTrigger;
      MarkChanged(static_cast<int>(id));
    }
  }
  // Read after the scan: computing world matrices does not move anything.
  seenPoseEpoch_ = SceneObject::poseEpoch();
  seenEdits_ = ShapeEdits::count();
  seenFrame_ = frame;
}

void Physics2D::RefreshOne(Collider2D* c, bool checkPose) {
  if (checkPose || c->FieldsChanged()) c->RefreshShape();
  // Also a shape rebuilt by someone else's worldShape() call must reach the grid.
  if (c->gridStale_) {
    grid_.Set(c->proxy_, c->shape_.bounds());
    c->gridStale_ = false;
    MarkChanged(c->proxy_);
  }
}

// ---------------------------------------------------------------------------------------------
// Queries

void Physics2D::Overlapping(const Shape2D& shape, LayerMask mask, const Collider2D* skip,
                            std::vector<Collider2D*>& out) {
  if (!shape.valid) return;
  Bounds box = shape.bounds();
  scratch_.clear();
  grid_.Query(box, scratch_);
  for (int id : scratch_) {
    Collider2D* c = slots_[id];
    if (!c || c == skip || !InMask(c, mask)) continue;
    if (!c->shape_.bounds().Intersects(box) || !c->shape_.Overlaps(shape)) continue;
    out.push_back(c);
  }
  SortByCreation(out);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, LayerMask mask) {
  auto hits = OverlapCircleAll(point, 0, mask);
  return hits.empty() ? nullptr : hits.front();
}

Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, LayerMask mask) {
  auto hits = OverlapCircleAll(point, radius, mask);
  return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius, LayerMask mask) {
  Physics2D& w = *Physics2D::Current();
  w.Refresh();
  std::vector<Collider2D*> out;
  w.Overlapping(Shape2D::Circle(point, radius), mask, nullptr, out);
  return out;
}

int Physics2D::OverlapCollider(const Collider2D* collider, LayerMask mask, std::vector<Collider2D*>& out) {
  out.clear();
  Physics2D& w = *Physics2D::Current();
  if (!collider || collider->world_ != &w) return 0;
  w.Refresh();
  w.Overlapping(collider->shape_, mask, collider, out);
  return static_cast<int>(out.size());
}

int Physics2D::OverlapCollider(const Collider2D* collider, std::vector<Collider2D*>& out) {
  return OverlapCollider(collider, LayerMask{~0}, out);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
  std::vector<RaycastHit2D> hits;
  float len = glm::length(direction);
  if (!(len > 0) || !std::isfinite(len) || !(distance >= 0) || !std::isfinite(origin.x) ||
      !std::isfinite(origin.y))
    return hits;
  Vec2 dir = direction / len;
  Physics2D& w = *Physics2D::Current();
  w.Refresh();
  w.scratch_.clear();
  w.grid_.QueryRay(origin, dir, distance, w.scratch_);
  for (int id : w.scratch_) {
    Collider2D* c = w.slots_[id];
    if (!c || !InMask(c, mask)) continue;
    RaycastHit2D h;
    if (!c->shape_.Raycast(origin, dir, distance, h.distance, h.normal)) continue;
    h.collider = c;
    h.point = origin + dir * h.distance;
    h.fraction = std::isinf(distance) || distance == 0 ? 0.0f : h.distance / distance;
    hits.push_back(h);
  }
  std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return std::make_tuple(a.distance, a.collider->creationOrder()) <
           std::make_tuple(b.distance, b.collider->creationOrder());
  });
  return hits;
}

// ---------------------------------------------------------------------------------------------
// Triggers

void Physics2D::FindPairs(const std::vector<Pair>& last, std::vector<Pair>& out) {
  // A pair is two colliders on different objects, at least one a trigger, whose shapes overlap.
  // Nothing else decides it, so a pair of two unchanged colliders stands as it was, and two
  // unchanged colliders that were no pair are none now. Every pair with a changed side is found
  // afresh from that side (from the smaller id when both changed): overlapping boxes always
  // share a cell, so each side's query finds the other.
  std::vector<Pair>& fresh = freshPairs_;
  fresh.clear();
  for (size_t k = 0; k < changedIds_.size(); ++k) {
    if (k + kPrefetchAhead < changedIds_.size())
      if (const Collider2D* ahead = slots_[static_cast<size_t>(changedIds_[k + kPrefetchAhead])])
        PrefetchCollider(ahead);
    const int id = changedIds_[k];
    Collider2D* c = slots_[static_cast<size_t>(id)];
    if (!c || !c->shape_.valid) continue;  // an invalid shape overlaps nothing
    const Bounds box = c->shape_.bounds();
    const bool cListens = (c->gameObject()->componentHooks() & kTriggerHooks) != 0;
    scratch_.clear();
    grid_.Query(box, scratch_);
    for (int otherId : scratch_) {
      Collider2D* o = slots_[static_cast<size_t>(otherId)];
      if (!o || o == c || o->gameObject() == c->gameObject()) continue;
      if (!c->isTrigger && !o->isTrigger) continue;
      // A pair whose two objects have no trigger hook at all would hand its events to no one.
      if (!cListens && !(o->gameObject()->componentHooks() & kTriggerHooks)) continue;
      if (changed_[static_cast<size_t>(otherId)] && otherId < id) continue;  // found from there
      if (!o->shape_.bounds().Intersects(box)) continue;
      // The test as the trigger sees it (of two triggers, the earlier one).
      const bool cTests = c->isTrigger && (!o->isTrigger || c->creationOrder() < o->creationOrder());
      const Collider2D* t = cTests ? c : o;
      const Collider2D* other = cTests ? o : c;
      if (!t->shape_.valid || !other->shape_.Overlaps(t->shape_)) continue;
      const bool cFirst = c->creationOrder() < o->creationOrder();
      Collider2D* first = cFirst ? c : o;
      Collider2D* second = cFirst ? o : c;
      Pair p;
      p.a = first->creationOrder();
      p.b = second->creationOrder();
      p.first = first;
      p.second = second;
      p.firstProxy = first->proxy_;
      p.secondProxy = second->proxy_;
      fresh.push_back(std::move(p));
    }
  }
  std::sort(fresh.begin(), fresh.end());
  // The lasting pairs (already in order) merged with the fresh ones; the two never share a pair.
  out.clear();
  out.reserve(last.size() + fresh.size());
  auto stands = [this](const Pair& p) {
    return !changed_[static_cast<size_t>(p.firstProxy)] && !changed_[static_cast<size_t>(p.secondProxy)];
  };
  size_t i = 0, j = 0;
  while (i < last.size() || j < fresh.size()) {
    if (i < last.size() && !stands(last[i])) {
      ++i;
    } else if (j == fresh.size() || (i < last.size() && last[i] < fresh[j])) {
      out.push_back(last[i++]);
    } else {
      out.push_back(fresh[j++]);
    }
  }
  for (int id : changedIds_) changed_[static_cast<size_t>(id)] = 0;
  changedIds_.clear();
}

bool Physics2D::Visible(const Ref<Collider2D>& ref) const {
  const Collider2D* c = ref.get();
  return c && c->world_ == this;
}

void Physics2D::FixedStep() {
  Refresh(true);
  FindPairs(pairs_, nextPairs_);
  // The sorted difference of the last step's pairs and this step's.
  std::vector<TriggerEvent>& exits = exits_;
  std::vector<TriggerEvent>& enters = enters_;
  // A callback that steps the physics again (a query refreshing it does not) must not see this
  // batch change under it: the batch is moved out first, and its storage taken back after.
  Batch batch;
  std::swap(batch, batch_);
  auto& stays = batch.stays;
  exits.clear(), enters.clear(), stays.clear();
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < nextPairs_.size()) {
    if (j == nextPairs_.size() || (i < pairs_.size() && pairs_[i] < nextPairs_[j])) {
      const Pair& gone = pairs_[i++];
      bool firstLives = Visible(gone.first), secondLives = Visible(gone.second);
      if (firstLives) exits.push_back({Hook::Exit, gone.first, gone.second});
      if (secondLives) exits.push_back({Hook::Exit, gone.second, gone.first});
    } else if (i == pairs_.size() || nextPairs_[j] < pairs_[i]) {
      const Pair& fresh = nextPairs_[j++];
      enters.push_back({Hook::Enter, fresh.first, fresh.second});
      enters.push_back({Hook::Enter, fresh.second, fresh.first});
    } else {
      const Pair& kept = nextPairs_[j++];
      ++i;
      stays.emplace_back(kept.first, kept.second);
    }
  }
  std::swap(pairs_, nextPairs_);
  // Handed out after the pass, so callbacks may move, disable or destroy freely; what they change
  // shows in the next step. Exits, then enters, then the stays (each pair's first side first).
  batch.events.clear();
  batch.events.insert(batch.events.end(), exits.begin(), exits.end());
  batch.events.insert(batch.events.end(), enters.begin(), enters.end());
  for (const TriggerEvent& e : batch.events) Deliver(e);
  // A stay goes only to a side where a component listens for it (most pairs have none).
  auto staysWanted = [](const Ref<Collider2D>& side) {
    const Collider2D* c = side.get();
    return c && c->gameObject() && (c->gameObject()->componentHooks() & kTriggerStayHook);
  };
  for (const auto& [first, second] : batch.stays) {
    if (staysWanted(first)) Deliver({Hook::Stay, first, second});
    if (staysWanted(second)) Deliver({Hook::Stay, second, first});
  }
  batch.events.clear();
  batch.stays.clear();
  if (batch_.events.capacity() + batch_.stays.capacity() < batch.events.capacity() + batch.stays.capacity())
    std::swap(batch_, batch);
}

void Physics2D::Deliver(const TriggerEvent& e) {
  Collider2D* self = e.self.get();
  if (!self) return;
  SceneObject* o = self->gameObject();
  if (!o || !o->activeInHierarchy()) return;
  const uint8_t wanted = e.hook == Hook::Stay ? kTriggerStayHook : kTriggerEnterExitHook;
  if (!(o->componentHooks() & wanted)) return;  // nobody on the object listens
  // The list is read in place, by position: components go only at the end of the frame, and
  // one added by a hook (at the end) is not called for this event. Each is asked for its own
  // hooks, so a sprite or a collider beside the listener costs one test.
  const size_t count = o->components().size();
  for (size_t i = 0; i < count && i < o->components().size(); ++i) {
    Component* c = o->components()[i].get();
    if (!c || !(c->FrameHooks() & wanted) || !c->awoken() || c->pendingDestroy() || !o->activeInHierarchy())
      continue;
    Collider2D* other = e.other.get();
    switch (e.hook) {
      case Hook::Enter:
        c->OnTriggerEnter2D(other);
        break;
      case Hook::Stay:
        c->OnTriggerStay2D(other);
        break;
      case Hook::Exit:
        c->OnTriggerExit2D(other);
        break;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Collider press

SceneObject* Physics2D::PressTargetAt(Vec2 p) {
  Refresh();
  std::vector<Collider2D*> under;
  Overlapping(Shape2D::Circle(p, 0), Layers::DefaultQueryMask(), nullptr, under);
  SceneObject* best = nullptr;
  std::tuple<bool, int, int> bestRank;
  std::vector<int> bestPath;
  for (Collider2D* c : under) {
    SceneObject* o = c->gameObject();
    if (o == best) continue;
    std::tuple<bool, int, int> rank = DrawRank(o, p);
    std::vector<int> path = HierarchyPath(o);
    if (!best || rank > bestRank || (rank == bestRank && path > bestPath)) {
      best = o;
      bestRank = rank;
      bestPath = std::move(path);
    }
  }
  return best;
}

SceneObject* Physics2D::pressed() const { return pressed_.get(); }

void Physics2D::SendToObject(SceneObject* o, void (Component::*hook)()) {
  if (!o || !o->activeInHierarchy()) return;
  std::vector<Ref<Component>> comps;
  for (const auto& c : o->components()) comps.emplace_back(c.get());
  for (const auto& ref : comps) {
    Component* c = ref.get();
    if (!c || !c->awoken() || c->pendingDestroy() || !o->activeInHierarchy()) continue;
    (c->*hook)();
  }
}

void Physics2D::DispatchPointer() {
  if (Input::GetMouseButtonDown(0) && !UISystem::Current()->IsPointerOverUI()) {
    if (SceneObject* lost = pressed_.get()) {  // a release we never saw
      pressed_.Reset();
      SendToObject(lost, &Component::OnMouseUp);
    }
    if (Camera* cam = Camera::main()) {
      Vec3 w = cam->ScreenToWorldPoint(Input::mousePosition());
      if (SceneObject* target = PressTargetAt({w.x, w.y})) {
        pressed_ = target;
        SendToObject(target, &Component::OnMouseDown);
      }
    }
  } else if (pressed_ && Input::GetMouseButton(0)) {
    SendToObject(pressed_.get(), &Component::OnMouseDrag);
  }
  if (Input::GetMouseButtonUp(0)) {
    if (SceneObject* o = pressed_.get()) {
      pressed_.Reset();
      SendToObject(o, &Component::OnMouseUp);
    }
  }
}

}  // namespace eng
