/*
 * Keeps a dragged object within reach of a fixed point and draws the thread between them. Each
 * enabling makes its own thread copy, which DropThread destroys on disabling. Each LateUpdate
 * first pulls the object back within threadLength, then moves the thread's two ends to match. A
 * drop goes through InteractedWith, which parents the object to an accepting area or hands over to
 * ResetAttacherObject. Slides end in a callback that releases the drag lock.
 */
#include "game/props/AttacherObjects.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/common/Locks.h"
#include "game/common/Names.h"
#include "game/common/Queries.h"
#include "game/placement/PlacingObjectData.h"
#include "game/props/ThreadRenderer.h"

namespace game {

ENG_REGISTER_COMPONENT(AttacherObjects);

void AttacherObjects::Fields(eng::FieldVisitor& v) {
  Interactable::Fields(v);
  v.Field("startingStaticPoint", startingStaticPoint);
  v.Field("endingMovingPoint", endingMovingPoint);
  v.Field("ThreadTemplate", ThreadTemplate);
  v.Field("threadColor", threadColor);
  v.Field("threadWidth", threadWidth);
  v.Field("threadUsing", threadUsing);
  v.Field("endPoint", endPoint);
  v.Field("initialPosition", initialPosition);
  v.Field("threadLength", threadLength);
}

void AttacherObjects::DropThread() {
  if (ThreadRenderer* t = threadUsing.get()) eng::Engine::Get().Destroy(t->gameObject());
  threadUsing = nullptr;
  // endPoint refers to a point inside the destroyed copy, so it is cleared together with it.
  endPoint = nullptr;
}

void AttacherObjects::OnEnable() {
  // One thread at a time: the copy of an earlier enabling goes before a new one is made.
  DropThread();
  eng::SceneObject* tpl = ThreadTemplate.get();
  if (!tpl) return;
  eng::SceneObject* copy = eng::Engine::Get().Instantiate(*tpl, nullptr);
  copy->name = gameObject()->name + " thread";
  copy->SetActive(true);
  ThreadRenderer* t = copy->GetComponent<ThreadRenderer>();
  if (!t) {
    eng::Log::Warning("AttacherObjects '" + gameObject()->name + "': ThreadTemplate has no ThreadRenderer");
    // threadUsing is not set yet, so DropThread could not find this copy later; it has to be
    // destroyed here.
    eng::Engine::Get().Destroy(copy);
    return;
  }
  threadUsing = t;
  if (eng::LineRenderer* l = t->line()) {
    l->SetColor(threadColor);
    l->SetWidth(threadWidth);
  }
  if (!t->arrayOfThreadPoints.empty()) endPoint = t->arrayOfThreadPoints.back();
  // Both ends are put in place before the thread is asked to follow them.
  FollowEnds();
  t->Follow();
}

void AttacherObjects::OnDisable() { DropThread(); }

void AttacherObjects::Start() {
  Interactable::Start();
  // Kept in local space, since the way home is a local move under the starting parent.
  initialPosition = gameObject()->localPosition();
}

// Measures from the anchor to the grip in x and y only, and shortens that line when it is too
// long. With length 2, anchor (0, 0), grip offset (0, -1) and wanted (3, 5), the line is (3, 4), 5
// long; scaled by 2/5 it is (1.2, 1.6), and taking off the grip gives (1.2, 2.6). Depth is kept
// from wanted.
eng::Vec3 AttacherObjects::OnThread(eng::Vec3 wanted) const {
  if (threadLength <= 0 || !startingStaticPoint) return wanted;
  // The carried point (not the object's pivot) is what the thread holds.
  eng::Vec3 grip = endingMovingPoint ? endingMovingPoint->position() - gameObject()->position() : eng::Vec3{};
  eng::Vec3 anchor = startingStaticPoint->position();
  eng::Vec3 d = wanted + grip - anchor;
  d.z = 0;
  const float len = glm::length(d);
  if (len <= threadLength || len <= 0) return wanted;
  eng::Vec3 held = anchor + d * (threadLength / len) - grip;
  held.z = wanted.z;
  return held;
}

void AttacherObjects::FollowEnds() {
  ThreadRenderer* t = threadUsing.get();
  if (!t) return;
  // The first point is pinned to the anchor and the last to the carried end; without
  // endingMovingPoint the object's own position serves as that end.
  if (!t->arrayOfThreadPoints.empty() && startingStaticPoint)
    if (eng::SceneObject* first = t->arrayOfThreadPoints.front().get())
      first->SetPosition(startingStaticPoint->position());
  if (eng::SceneObject* e = endPoint.get())
    e->SetPosition(endingMovingPoint ? endingMovingPoint->position() : gameObject()->position());
}

void AttacherObjects::LateUpdate() {
  eng::SceneObject* self = gameObject();
  const eng::Vec3 p = self->position();
  const eng::Vec3 held = OnThread(p);
  // OnThread returns its input untouched when the thread is long enough, so this exact comparison
  // writes only when the object was really pulled back.
  if (held != p) self->SetPosition(held);
  FollowEnds();
}

void AttacherObjects::InteractedWith() {
  eng::SceneObject* self = gameObject();
  if (auto* th = GetComponent<ThreadHandler>()) th->Lower();
  float radius = 0.25f;
  // A quarter of the sprite's width: a sprite 2 units wide searches within 0.5. Without a sprite
  // the default radius stays.
  if (auto* sr = GetComponent<eng::SpriteRenderer>()) radius = sr->bounds().size().x * 0.25f;
  auto hits = eng::Physics2D::OverlapCircleAll(Vec2Of(self->position()), radius, QueryMask());
  for (eng::Collider2D* hit : hits) {
    auto* area = hit->gameObject()->GetComponent<PlacingObjectData>();
    if (!area) continue;
    // The area must be in this object's own list, matched by collider. The first match that can
    // take the object wins, in the order the query returns them, not the nearest.
    for (size_t i = 0; i < arrayOfAreasToCollideWith.size(); ++i) {
      if (arrayOfAreasToCollideWith[i].get() != hit) continue;
      eng::Debug::Log("Object is dragged inside an area");
      // An area without points takes the object where it was dropped. There is no slide to wait
      // for, so the drag lock is released at once.
      if (area->arrayOfPoints.empty()) {
        self->SetParent(area->gameObject(), true);
        self->SetLocalScale(originalScale);
        PlayARandomPlaceOrItemSound(area->arrayOfObjectPlacedSounds, area->isLoopType,
                                    area->myAudioSource.get());
        ChangeMySortingOrderAccordingToPlace(area->getSortingOrderToPlace(), names::kDefaultSortingLayer);
        DragLock::UnlockDrag(DropLock());
        return;
      }
      const int index = FindNearestAvailableChildPointInArea(static_cast<int>(i));
      // No free point here: the search goes on, and if no other area accepts, the object goes
      // home.
      if (index < 0) continue;
      eng::SceneObject* point = area->arrayOfPoints[static_cast<size_t>(index)].get();
      PlayARandomPlaceOrItemSound(area->arrayOfObjectPlacedSounds, area->isLoopType,
                                  area->myAudioSource.get());
      // Parented before the slide starts, so the point already counts as taken while the object is
      // still on its way.
      self->SetParent(point, true);
      self->SetLocalScale(originalScale);
      ChangeMySortingOrderAccordingToPlace(area->getSortingOrderToPlace(), names::kDefaultSortingLayer);
      // The slide may outlast the object, so the callback holds a reference it can test instead of
      // a bare this.
      eng::Ref<AttacherObjects> me(this);
      eng::Tweens::Move(self, point->position(), kSettleSeconds).OnComplete([me] {
        if (me) DragLock::UnlockDrag(me->DropLock());
      });
      return;
    }
  }
  ResetAttacherObject();
}

void AttacherObjects::ResetAttacherObject() {
  eng::SceneObject* self = gameObject();
  if (auto* th = GetComponent<ThreadHandler>()) th->Lower();
  ChangeMySortingOrderAccordingToPlace(initSortingOrder, names::kDefaultSortingLayer);
  // The starting parent has to be back before the slide, because initialPosition is local to it.
  self->SetParent(initParent.get(), true);
  self->SetLocalScale(originalScale);
  self->SetLocalRotation(originalRotation);
  // Ends a slide still running on the object. It must come before the new move, which it would
  // otherwise end too.
  eng::Tweens::Kill(self);
  // The drag lock comes back when it is home; should the object go meanwhile, its drop's holder
  // gives the hold back as it goes.
  eng::Ref<AttacherObjects> me(this);
  eng::Tweens::LocalMove(self, initialPosition, kSettleSeconds).OnComplete([me] {
    if (me) DragLock::UnlockDrag(me->DropLock());
  });
}

}  // namespace game
