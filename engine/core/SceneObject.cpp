/*
 * Implements the scene graph node: parents own their children, and each node derives its active
 * state and world pose from the chain above it. Setters change only local values and mark the
 * subtree dirty; the world matrix is rebuilt when next read. Activity changes are worked out for a
 * whole subtree first and then handed to World, which also owns the root objects of the running
 * scene. A process-wide epoch and a list of moved, watched objects let caches find out what to
 * refresh.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}

// Popping one element at a time fixes the order, which the vector's own destructor leaves open.
// The id is released later, in ~Object, so handles to this object still resolve while its children
// and components go.
SceneObject::~SceneObject() {
  // Children first, then components, newest first.
  while (!children_.empty()) children_.pop_back();
  while (!components_.empty()) components_.pop_back();
}

// ---------------------------------------------------------------------------------------------
// Activity

void SceneObject::RefreshActive(bool parentActive, std::vector<SceneObject*>& activated,
                                std::vector<SceneObject*>& deactivated) {
  bool now = inWorld_ && parentActive && activeSelf_ && !pendingDestroy_;
  // An unchanged node ends the walk, since its children depend on this subtree only through its
  // result. Parents enter the lists before their children.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  (now ? activated : deactivated).push_back(this);
  for (auto& c : children_) c->RefreshActive(now, activated, deactivated);
}

void SceneObject::SetActive(bool active) {
  if (pendingDestroy_ && active) return;
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Outside the running scene only the flag is stored; no hooks run.
  if (!inWorld_) return;
  std::vector<SceneObject*> on, off;
  // A root counts as having an active parent. World is called after the walk, so its callbacks see
  // settled flags across the subtree.
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true, on, off);
  World& e = World::Get();
  if (!off.empty()) e.OnDeactivated(off);
  if (!on.empty()) e.OnActivated(on);
}

// ---------------------------------------------------------------------------------------------
// Hierarchy

bool SceneObject::IsChildOf(const SceneObject* other) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == other) return true;
  return false;
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf also matches the object itself, so this refuses self-parenting as well as cycles.
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("SetParent refused: '" + name + "' cannot become a child of its own descendant");
    return;
  }
  // Both ends must be on the same side of the scene boundary. A null parent means the scene's root
  // list, so it is accepted only for an object in the scene.
  if (newParent ? newParent->inWorld_ != inWorld_ : !inWorld_) {
    Log::Error("SetParent refused: '" + name + "' and its new parent are not in the same scene");
    return;
  }
  // The world pose has to be read while the old parent is still linked.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();

  auto& from = parent_ ? parent_->children_ : World::Get().rootList();
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  // Ownership moves to a local first; erasing the slot while it still held the object would
  // destroy it.
  std::unique_ptr<SceneObject> self = std::move(*it);
  from.erase(it);
  auto& to = newParent ? newParent->children_ : World::Get().rootList();
  to.push_back(std::move(self));
  parent_ = newParent;

  if (worldPositionStays) {
    if (parent_) {
      Mat4 inv = glm::inverse(parent_->localToWorld());
      localPosition_ = Vec3(inv * glm::vec4(wp, 1.0f));
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
      Vec3 ps = parent_->lossyScale();
      // A parent axis scaled to nearly zero can't be divided out, so the world value is kept as
      // local. Otherwise world scale 2 under parent scale 4 gives 0.5.
      auto safeDiv = [](float a, float b) { return std::abs(b) < 1e-8f ? a : a / b; };
      localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  dirty_ = false;  // force the walk below
  MarkDirty();
  if (inWorld_) {
    std::vector<SceneObject*> on, off;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true, on, off);
    World& e = World::Get();
    if (!off.empty()) e.OnDeactivated(off);
    if (!on.empty()) e.OnActivated(on);
  }
}

SceneObject* SceneObject::AddDetachedChild(std::unique_ptr<SceneObject> child) {
  if (!child) return nullptr;
  if (inWorld_ || child->inWorld_ || child->parent_) {
    Log::Error("AddDetachedChild refused: '" + child->name + "' and '" + name + "' must both be detached");
    return nullptr;
  }
  SceneObject* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  raw->dirty_ = false;
  raw->MarkDirty();
  return raw;
}

// Empty parts and "." stay in place, so "" returns this object and "/A" equals "A". ".." climbs,
// giving nullptr above a root. Among children of equal name the first wins.
SceneObject* SceneObject::Find(const std::string& path) const {
  const SceneObject* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == ".") {
    } else if (part == "..") {
      cur = cur->parent_;
    } else {
      const SceneObject* next = nullptr;
      for (const auto& c : cur->children_)
        if (c->name == part) {
          next = c.get();
          break;
        }
      cur = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<SceneObject*>(cur);
}

int SceneObject::GetSiblingIndex() const {
  if (!parent_ && !inWorld_) return 0;
  const auto& list = parent_ ? parent_->children_ : World::Get().rootList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  if (!parent_ && !inWorld_) return;
  auto& list = parent_ ? parent_->children_ : World::Get().rootList();
  int cur = GetSiblingIndex();
  // Clamping lets a huge index mean "last". The index is the final position after removal: moving
  // A to 2 in A,B,C,D gives B,C,A,D.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (cur == index) return;
  auto self = std::move(list[cur]);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(self));
}

std::string SceneObject::Path() const {
  std::string p;
  for (const SceneObject* o = this; o; o = o->parent_) p = "/" + o->name + p;
  return p;
}

// ---------------------------------------------------------------------------------------------
// Pose

namespace {
uint64_t gPoseEpoch = 1;
// Watched objects moved since the reader last looked. Capped, so that a world that is not
// stepped (paused time) while things keep moving does not grow it without end.
constexpr size_t kMaxPoseChanges = size_t(1) << 16;
std::vector<ObjectId>& PoseChanges() {
  static std::vector<ObjectId>* list = new std::vector<ObjectId>;  // outlives late destructors
  return *list;
}
bool gPoseChangesDropped = false;
}  // namespace

uint64_t SceneObject::poseEpoch() { return gPoseEpoch; }

void SceneObject::WatchPose(bool watch) {
  if (watch) {
    ++poseWatches_;
  } else if (poseWatches_ > 0) {
    --poseWatches_;
  }
}

bool SceneObject::TakePoseChanges(std::vector<ObjectId>& out) {
  auto& list = PoseChanges();
  const bool complete = !gPoseChangesDropped;
  if (complete) out.insert(out.end(), list.begin(), list.end());
  list.clear();
  gPoseChangesDropped = false;
  return complete;
}

// A dirty node has only dirty descendants, because reading a matrix cleans the ancestors first;
// that makes the early return valid. Versions, the epoch and the watch list therefore advance only
// on the change from clean to dirty, so a cache must read localToWorld() to be told of the next
// move.
void SceneObject::MarkDirty() {
  if (dirty_) return;
  dirty_ = true;
  ++poseVersion_;
  ++gPoseEpoch;
  if (poseWatches_ > 0 && !gPoseChangesDropped) {
    auto& list = PoseChanges();
    if (list.size() < kMaxPoseChanges) {
      list.push_back(id());
    } else {
      // One entry past the cap discards the whole list, and recording stays off until
      // TakePoseChanges reports the loss and resets the flag.
      list.clear();
      gPoseChangesDropped = true;
    }
  }
  for (auto& c : children_) c->MarkDirty();
}

void SceneObject::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
// Normalised because the matrix conversion expects a unit quaternion.
void SceneObject::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void SceneObject::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
}

const Mat4& SceneObject::localToWorld() const {
  if (dirty_) {
    // Scale applies first, then rotation, then translation. Local position (1,0,0) under an
    // unrotated parent at (10,0,0) with scale 2 lands at x = 12.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->localToWorld() * local : local;
    dirty_ = false;
  }
  return world_;
}

uint64_t SceneObject::poseVersion() const {
  // A parent's pending change has already marked this object dirty, so the local version tells.
  return poseVersion_;
}

Vec3 SceneObject::position() const { return Vec3(localToWorld()[3]); }

void SceneObject::SetPosition(const Vec3& p) {
  if (parent_) {
    SetLocalPosition(Vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(p, 1.0f)));
  } else {
    SetLocalPosition(p);
  }
}

Quat SceneObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void SceneObject::SetRotation(const Quat& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// Multiplies per axis and ignores rotation, so under a rotated child with a non-uniformly scaled
// parent it differs from the stretch in localToWorld().
Vec3 SceneObject::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vec3 SceneObject::TransformPoint(const Vec3& p) const { return Vec3(localToWorld() * glm::vec4(p, 1.0f)); }

Vec3 SceneObject::InverseTransformPoint(const Vec3& p) const {
  return Vec3(glm::inverse(localToWorld()) * glm::vec4(p, 1.0f));
}

// ---------------------------------------------------------------------------------------------
// Components

Component* SceneObject::AddComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  const uint8_t hooks = raw->FrameHooks();
  // An object of the running scene that starts listening for triggers: its pairs count now.
  if (inWorld_ && (hooks & kTriggerHooks & ~componentHooks_)) ++HooksEpoch();
  // Merged only after the test above, which needs the old mask to tell newly gained trigger hooks.
  componentHooks_ |= hooks;
  components_.push_back(std::move(c));
  // World is told last, once the owner is set and the component can be found through GetComponent.
  if (inWorld_) World::Get().OnComponentAdded(raw);
  return raw;
}

}  // namespace eng
