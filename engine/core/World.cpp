/*
 * Owns the scene's root objects and moves components through their life: register, Awake,
 * OnEnable, a deferred Start, OnDisable, OnDestroy. Objects enter through Adopt and leave through
 * Destroy, which deactivates at once and queues the deletion for ProcessDestroys; ClearScene and
 * TearDown delete directly. Active flags are updated before the enable and disable callbacks run,
 * and since those may change the scene, components are reached through checked references and
 * conditions are tested again. It also advances the clocks, copies trees and looks objects up.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace eng {

void Time::Reset() {
  delta_ = unscaledDelta_ = 0;
  scale_ = 1;
  fixedDelta_ = 0.02f;
  time_ = unscaledTime_ = 0;
  frame_ = 0;
  inFixed_ = false;
}

World::World(uint32_t randomSeed, int screenWidth, int screenHeight)
    : screenWidth_(std::max(screenWidth, 1)), screenHeight_(std::max(screenHeight, 1)) {
  Time::Reset();
  Random::Seed(randomSeed);
  SetCurrent(this);
}

World::~World() {
  TearDown();
  // A newer World may have become current meanwhile and must stay so.
  if (Current() == this) SetCurrent(nullptr);
}

void World::TearDown() {
  if (tornDown_) return;
  // Set first, so the destructor or a callback calling this again finds the work taken.
  tornDown_ = true;
  // Every live object gets OnDisable and OnDestroy, then the tree goes.
  std::vector<SceneObject*> active;
  std::function<void(SceneObject*)> collect = [&](SceneObject* o) {
    if (o->activeInHierarchy_) active.push_back(o);
    for (auto& c : o->children_) collect(c.get());
  };
  for (auto& r : roots_) collect(r.get());
  // OnDeactivated puts a component to sleep only where this flag is already false.
  for (auto* o : active) o->activeInHierarchy_ = false;
  OnDeactivated(active);
  for (auto& r : roots_) CallOnDestroy(r.get());
  // Sequences go while the objects still exist, since their frames may hold locals that refer to
  // them.
  sequences_.Clear();
  while (!roots_.empty()) roots_.pop_back();
}

World& World::Get() {
  if (!Current()) {
    // A programming error (a behaviour used with no engine): say so plainly rather than crash later.
    std::fprintf(stderr, "fatal: engine used before one was made\n");
    std::abort();
  }
  return *Current();
}

void World::SetScreenSize(int w, int h) {
  screenWidth_ = std::max(w, 1);
  screenHeight_ = std::max(h, 1);
}

// ---------------------------------------------------------------------------------------------
// The frame's passes

float World::AdvanceClock(float dt) {
  // A long stall advances at most a quarter second: dt 0.4 at scale 0.5 gives 0.25 real and 0.125
  // game time. Negative steps become 0.
  dt = std::clamp(dt, 0.0f, 0.25f);
  Time::unscaledDelta_ = dt;
  Time::delta_ = dt * Time::scale_;
  Time::time_ += Time::delta_;
  Time::unscaledTime_ += dt;
  ++Time::frame_;
  return dt;
}

void World::RunStarts() {
  // Indexing with a fresh size each turn also reaches components that a Start call wakes, in this
  // same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].get();
    // A component disabled before its Start is dropped here, and Wake queues it again later. The
    // started flag also covers one queued twice by disabling and re-enabling.
    if (c && c->live_ && !c->started_) {
      c->started_ = true;
      c->Start();
    }
  }
  pendingStart_.clear();
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void World::Register(Component* c) {
  if (c->registered_) return;
  c->registered_ = true;
  // The mask is stored because OnComponentRemoved must look in the same lists that were filled
  // here.
  c->hooks_ = c->FrameHooks();
  for (int k = 0; k < 3; ++k) {
    if (!(c->hooks_ & (1u << k))) continue;
    auto& items = hookLists_[k].items;
    c->hookIndex_[k] = static_cast<uint32_t>(items.size());
    items.push_back(c);
  }
}

void World::OnComponentRemoved(Component* c) {
  for (int k = 0; k < 3; ++k) {
    if (!(c->hooks_ & (1u << k))) continue;
    auto& list = hookLists_[k];
    if (c->hookIndex_[k] < list.items.size() && list.items[c->hookIndex_[k]] == c) {
      // Leave a hole instead of erasing, so the indices stored in other components stay right
      // until CompactComponents.
      list.items[c->hookIndex_[k]] = nullptr;
      ++list.holes;
    }
  }
  c->registered_ = false;
}

void World::CompactComponents() {
  for (int k = 0; k < 3; ++k) {
    auto& list = hookLists_[k];
    if (list.holes == 0) continue;
    // Shifts survivors down in order and updates their indices: [A, null, B] becomes [A, B], with
    // B's index going from 2 to 1.
    size_t w = 0;
    for (size_t r = 0; r < list.items.size(); ++r) {
      Component* c = list.items[r];
      if (!c) continue;
      list.items[w] = c;
      c->hookIndex_[k] = static_cast<uint32_t>(w);
      ++w;
    }
    list.items.resize(w);
    list.holes = 0;
  }
}

void World::Wake(Component* c) {
  if (c->pendingDestroy_) return;
  // Awake runs once per component, and also for a disabled one on an active object.
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  // Checked after Awake, which may have disabled or destroyed the component or deactivated its
  // object.
  if (c->owner_ && c->owner_->activeInHierarchy_ && c->enabled_ && !c->live_ && !c->pendingDestroy_) {
    c->live_ = true;
    c->OnEnable();
    if (!c->started_) pendingStart_.emplace_back(c);
  }
}

void World::Sleep(Component* c) {
  if (!c->live_) return;
  c->live_ = false;
  c->OnDisable();
}

namespace {
/// Calls `fn(object, component)` for every component of `objects`, each reached through a
/// generation-checked reference taken first: a callback may destroy what comes after it.
template <class Fn>
void ForEachComponentOf(const std::vector<SceneObject*>& objects, Fn fn) {
  std::vector<Ref<SceneObject>> objs(objects.begin(), objects.end());
  for (auto& ref : objs) {
    SceneObject* o = ref.get();
    if (!o) continue;
    std::vector<Ref<Component>> comps;
    for (const auto& c : o->components()) comps.emplace_back(c.get());
    for (auto& cr : comps)
      if (Component* c = cr.get()) fn(*o, c);
  }
}
}  // namespace

void World::OnActivated(const std::vector<SceneObject*>& objects) {
  ForEachComponentOf(objects, [this](SceneObject& o, Component* c) {
    // An earlier callback in this pass may have switched the object off again.
    if (o.activeInHierarchy_) Wake(c);
  });
}

void World::OnDeactivated(const std::vector<SceneObject*>& objects) {
  ForEachComponentOf(objects, [this](SceneObject& o, Component* c) {
    sequences_.StopAll(c);
    if (!o.activeInHierarchy_) Sleep(c);
  });
}

void World::OnComponentAdded(Component* c) {
  Register(c);
  if (c->owner_->activeInHierarchy_) Wake(c);
}

void World::OnComponentEnabledChanged(Component* c) {
  if (c->enabled_ && c->owner_->activeInHierarchy_) {
    Wake(c);
  } else {
    Sleep(c);
  }
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject* World::CreateObject(const std::string& name, SceneObject* parent) {
  return Adopt(CreateDetached(name), parent, false);
}

std::unique_ptr<SceneObject> World::CreateDetached(const std::string& name) {
  return std::make_unique<SceneObject>(name);
}

SceneObject* World::Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent, bool worldPositionStays) {
  if (!tree) return nullptr;
  if (parent && !parent->inWorld_) {
    Log::Error("Adopt refused: the parent of '" + tree->name + "' is not in the scene");
    return nullptr;
  }
  SceneObject* o = tree.get();
  // A detached root has no parent, so its local pose is its world pose.
  Vec3 wp = o->localPosition_;
  Quat wr = o->localRotation_;
  (parent ? parent->children_ : roots_).push_back(std::move(tree));
  o->parent_ = parent;
  if (worldPositionStays && parent) {
    o->localPosition_ = Vec3(glm::inverse(parent->localToWorld()) * glm::vec4(wp, 1.0f));
    o->localRotation_ = glm::inverse(parent->rotation()) * wr;
  }
  o->dirty_ = false;
  o->MarkDirty();
  // The whole tree is marked and registered before the first Awake, so callbacks meet a fully
  // entered tree.
  std::function<void(SceneObject*)> enter = [&](SceneObject* s) {
    s->inWorld_ = true;
    for (auto& c : s->components_) Register(c.get());
    for (auto& ch : s->children_) enter(ch.get());
  };
  enter(o);
  std::vector<SceneObject*> on, off;
  o->activeInHierarchy_ = false;
  o->RefreshActive(parent ? parent->activeInHierarchy_ : true, on, off);
  // RefreshActive stops at unchanged nodes; children of a newly adopted tree all start inactive.
  if (!on.empty()) OnActivated(on);
  return o;
}

namespace {
// Points references that aim inside the copied tree at the copy.
class RemapRefs : public FieldVisitorBase {
 public:
  explicit RemapRefs(const std::map<uint64_t, const Object*>& map) : map_(map) {}
  void VisitRef(const char*, RefBase& ref, const ComponentType*) override {
    // Must pack index and generation the same way as Key, or no lookup would match. A reference to
    // something outside the copy is not in the map and keeps its target.
    auto key = (uint64_t(ref.id().index) << 32) | ref.id().generation;
    auto it = map_.find(key);
    if (it != map_.end()) ref.SetObject(it->second);
  }

 private:
  const std::map<uint64_t, const Object*>& map_;
};

uint64_t Key(const Object* o) { return (uint64_t(o->id().index) << 32) | o->id().generation; }
}  // namespace

// Works in two passes: copy builds the nodes and records old-to-new pairs, then Fields rewrites
// the references. Remapping during the copy would miss references to objects not copied yet. The
// result is detached, so no Awake runs.
std::unique_ptr<SceneObject> World::CloneDetached(const SceneObject& original) {
  std::map<uint64_t, const Object*> map;
  std::vector<Component*> made;
  std::function<std::unique_ptr<SceneObject>(const SceneObject&)> copy = [&](const SceneObject& src) {
    auto dst = std::make_unique<SceneObject>(src.name);
    dst->tag = src.tag;
    dst->layer = src.layer;
    dst->activeSelf_ = src.activeSelf_;
    dst->localPosition_ = src.localPosition_;
    dst->localRotation_ = src.localRotation_;
    dst->localScale_ = src.localScale_;
    map[Key(&src)] = dst.get();
    for (const auto& c : src.components_) {
      if (c->pendingDestroy_) continue;
      auto cc = c->Clone();
      map[Key(c.get())] = cc.get();
      made.push_back(cc.get());
      // Linked by hand, without AddComponent, so owner and hook mask must be set here.
      cc->owner_ = dst.get();
      dst->componentHooks_ |= cc->FrameHooks();
      dst->components_.push_back(std::move(cc));
    }
    for (const auto& ch : src.children_) {
      if (ch->pendingDestroy_) continue;
      auto cch = copy(*ch);
      cch->parent_ = dst.get();
      dst->children_.push_back(std::move(cch));
    }
    return dst;
  };
  auto root = copy(original);
  RemapRefs remap(map);
  for (auto* c : made) c->Fields(remap);
  return root;
}

SceneObject* World::Instantiate(const SceneObject& original, SceneObject* parent) {
  auto tree = CloneDetached(original);
  tree->name += "(Clone)";
  return Adopt(std::move(tree), parent, false);
}

SceneObject* World::Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
  auto tree = CloneDetached(original);
  tree->name += "(Clone)";
  tree->localPosition_ = position;
  tree->localRotation_ = rotation;
  // The given pose is in world space, so Adopt converts it into the parent's space.
  return Adopt(std::move(tree), parent, true);
}

void World::Destroy(SceneObject* o) {
  if (!o || o->pendingDestroy_) return;
  if (!o->inWorld_) {
    Log::Error("Destroy refused: '" + o->name + "' is a template outside the scene");
    return;
  }
  o->pendingDestroy_ = true;
  std::vector<SceneObject*> on, off;
  // The pending flag makes the subtree count as inactive, so OnDisable runs now, while OnDestroy
  // waits for ProcessDestroys.
  o->RefreshActive(o->parent_ ? o->parent_->activeInHierarchy_ : true, on, off);
  if (!off.empty()) OnDeactivated(off);
  destroyObjects_.emplace_back(o);
}

void World::Destroy(Component* c) {
  if (!c || c->pendingDestroy_) return;
  c->pendingDestroy_ = true;
  sequences_.StopAll(c);
  Sleep(c);
  destroyComponents_.emplace_back(c);
}

void World::DontDestroyOnLoad(SceneObject* o) {
  if (!o) return;
  SceneObject* r = o->root();
  // The mark goes on the root because ClearScene looks at roots alone, so it keeps the whole tree.
  r->keepOnLoad_ = true;
}

void World::CallOnDestroy(SceneObject* o) {
  for (auto& c : o->components_)
    if (c->awoken_) {
      c->awoken_ = false;  // once
      c->OnDestroy();
    }
  for (size_t i = 0; i < o->children_.size(); ++i) CallOnDestroy(o->children_[i].get());
}

void World::DestroyNow(SceneObject* o) {
  // OnDestroy runs while the subtree is still linked; the erase below then frees it.
  CallOnDestroy(o);
  auto& list = o->parent_ ? o->parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [o](const auto& p) { return p.get() == o; });
  if (it != list.end()) list.erase(it);
}

void World::ProcessDestroys() {
  // An OnDestroy may queue further deletions, which the next round takes; after 16 rounds the rest
  // stay queued for the next call, so this cannot loop forever.
  for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
    // Taken into a local list, as callbacks may append to the member during the walk.
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c) continue;
      if (c->awoken_) c->OnDestroy();
      c->awoken_ = false;
      SceneObject* o = c->owner_;
      if (!o) continue;
      auto it = std::find_if(o->components_.begin(), o->components_.end(),
                             [c](const auto& p) { return p.get() == c; });
      if (it != o->components_.end()) o->components_.erase(it);
    }
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    // An object whose ancestor went earlier in this list resolves to null and is skipped.
    for (auto& ref : objs)
      if (SceneObject* o = ref.get()) DestroyNow(o);
  }
}

void World::ClearScene() {
  std::vector<SceneObject*> doomed;
  for (auto& r : roots_)
    if (!r->keepOnLoad_) doomed.push_back(r.get());
  std::vector<SceneObject*> off;
  std::function<void(SceneObject*)> collect = [&](SceneObject* o) {
    if (o->activeInHierarchy_) off.push_back(o);
    o->activeInHierarchy_ = false;
    for (auto& c : o->children_) collect(c.get());
  };
  for (auto* o : doomed) {
    o->pendingDestroy_ = true;
    collect(o);
  }
  OnDeactivated(off);
  for (auto* o : doomed) DestroyNow(o);
}

SceneObject* World::FindFirstActive(const std::function<bool(const SceneObject&)>& match) const {
  std::function<SceneObject*(SceneObject*)> walk = [&](SceneObject* o) -> SceneObject* {
    // Active objects have active ancestors, so an inactive node rules out its subtree.
    if (!o->activeInHierarchy_) return nullptr;
    if (match(*o)) return o;
    for (auto& c : o->children_)
      if (auto* f = walk(c.get())) return f;
    return nullptr;
  };
  for (auto& r : roots_)
    if (auto* f = walk(r.get())) return f;
  return nullptr;
}

SceneObject* World::FindObject(const std::string& name) const {
  return FindFirstActive([&](const SceneObject& o) { return o.name == name; });
}

SceneObject* World::FindWithTag(const std::string& tag) const {
  return FindFirstActive([&](const SceneObject& o) { return o.tag == tag; });
}

// Accepts the form Path() returns: "/A/B/C" splits into root A and the rest "B/C". Inactive
// objects are found too, and each root named A is tried until one holds the rest.
SceneObject* World::FindByPath(const std::string& path) const {
  std::string p = path;
  if (!p.empty() && p[0] == '/') p = p.substr(1);
  size_t slash = p.find('/');
  std::string first = p.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name != first) continue;
    if (slash == std::string::npos) return r.get();
    if (auto* f = r->Find(p.substr(slash + 1))) return f;
  }
  return nullptr;
}

}  // namespace eng
