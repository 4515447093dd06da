/*
 * Decides where a released object ends up and carries it there. InteractedWith tries the
 * destinations in order of preference, and both physics searches feed their hits to
 * TakeAcceptedArea, which picks the area and starts the travel. Re-parenting, sound and, in most
 * cases, depth order are settled at once, while the movement runs as a tween whose completion
 * finishes the arrival. Those completions hold Refs and test them, because the object or area may
 * be destroyed on the way. A path that ends the drop must also give back the drag lock, directly,
 * in a completion or through ResetMe.
 */
#include <functional>
#include <limits>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tweens.h"
#include "game/common/Hooks.h"
#include "game/common/Locks.h"
#include "game/common/Names.h"
#include "game/common/Queries.h"
#include "game/common/SoundManager.h"
#include "game/placement/ButtonClearance.h"
#include "game/placement/Interactable.h"
#include "game/placement/PlacingObjectData.h"

// The drop: where a released object goes (an accepted area under the finger, ground under it, an
// area or ground below it, or back to its start), the settling on a point and the placed sounds.

namespace game {

using eng::Ref;
using eng::SceneObject;
using eng::SpriteRenderer;
using eng::Vec3;

// The area's sounds win over the object's own, and each list follows its own loop flag: isLoop for
// the area's, isLoopType for the object's. A looping area sound without a source plays nothing,
// and the object's own sounds are still not tried.
void Interactable::PlayARandomPlaceOrItemSound(const std::vector<Clip>& PODSounds, bool isLoop,
                                               eng::AudioSource* mySource) {
  if (!PODSounds.empty()) {
    const Clip& c = PODSounds[eng::Random::Range(0, static_cast<int>(PODSounds.size()))];
    if (!isLoop) {
      if (SoundManager::instance) SoundManager::instance->PlayEffect(c);
    } else if (mySource) {
      mySource->clip = c;
      mySource->Play();
    }
    return;
  }
  if (arrayOfObjectPlacedSounds.empty()) return;
  if (isLoopType) {
    PlayLoopSound();
  } else if (SoundManager::instance) {
    SoundManager::instance->PlayEffect(
        arrayOfObjectPlacedSounds[eng::Random::Range(0, static_cast<int>(arrayOfObjectPlacedSounds.size()))]);
  }
}

// The finger flag is cleared before anything else, so one release gives at most one landing sound;
// later landings, or falls no finger caused, leave here silently. Moving clear of the buttons
// comes before the sound test, so silent and looping objects are moved too.
void Interactable::LandedOnFloor() {
  bool byFinger = droppedByFinger_;
  droppedByFinger_ = false;
  if (!byFinger) return;
  KeepClearOfButtons(*gameObject());
  if (isLoopType || arrayOfObjectPlacedSounds.empty() || !SoundManager::instance) return;
  SoundManager::instance->PlayEffect(
      arrayOfObjectPlacedSounds[eng::Random::Range(0, static_cast<int>(arrayOfObjectPlacedSounds.size()))]);
}

// ---------------------------------------------------------------------------------------------
// The drop

int Interactable::FindNearestAvailableChildPointInArea(int Index) {
  auto* area = arrayOfAreasToCollideWith[static_cast<size_t>(Index)]->GetComponent<PlacingObjectData>();
  if (!area || area->arrayOfPoints.empty()) return -1;
  SceneObject* self = gameObject();
  // A free point scores its distance. An occupied one scores 100 for an object without a parent,
  // and -1 if it is the object's own parent, so an object already on a point stays there. With
  // points at 3 (free), 1.5 (free) and one occupied, an object without a parent gets index 1.
  auto score = [&](SceneObject* p) -> float {
    if (!p) return 100;  // a missing point is never chosen
    if (p->childCount() == 0) return glm::distance(self->position(), p->position());
    if (self->parent()) return self->parent() == p ? -1.0f : 0.0f;
    return 100;
  };
  float best = score(area->arrayOfPoints[0].get());
  int result = best == 100 ? -1 : 0;
  for (size_t i = 1; i < area->arrayOfPoints.size(); ++i) {
    float s = score(area->arrayOfPoints[i].get());
    // The strict comparison keeps the earlier point when two score the same.
    if (s < best) {
      best = s;
      result = static_cast<int>(i);
    }
  }
  return result;
}

void Interactable::EnableOwnAreas() {
  for (auto* area : gameObject()->GetComponentsInChildren<PlacingObjectData>(false))
    if (auto* c = area->Collider()) c->SetEnabled(true);
}

// Scale and rotation are local values, so they are restored after the parent changes. ChildOfPAO
// is set before the travel begins, which already keeps world sorting from re-layering the object
// on its way.
void Interactable::SettleOnPoint(PlacingObjectData& a, SceneObject& p) {
  PlayARandomPlaceOrItemSound(a.arrayOfObjectPlacedSounds, a.isLoopType, a.myAudioSource.get());
  gameObject()->SetParent(&p, true);
  ChildOfPAO = true;
  gameObject()->SetLocalScale(originalScale);
  gameObject()->SetLocalRotation(originalRotation);
  // With SetMeAfterPlacing the object keeps its present order while it travels, and Arrival
  // applies the point's order at the end.
  if (!a.SetMeAfterPlacing)
    ChangeMySortingOrderAccordingToPlace(a.SortingOrderForPoint(&p), names::kDefaultSortingLayer);
  EnableOwnAreas();
}

// The caller must have checked that clipToPlay is set, since its name is read without a test.
void Interactable::PlayAreaClip(PlacingObjectData& a, SceneObject* self) {
  if (a.UseAnimattorOfParent) {
    if (a.MyParent) {
      a.MyParent->Play(a.clipToPlay->name);
      if (auto* owner = a.MyParent->gameObject()->GetComponent<Interactable>())
        owner->isAllowToChangeAnimation = false;
    }
    a.ForOnceTimeCalling = false;
  } else if (auto* anim = self->GetComponent<eng::AnimationPlayer>()) {
    anim->Play(a.clipToPlay->name);
  }
}

void Interactable::PlayOnOwnAnimation(const eng::AssetRef<eng::AnimationClip>& clip) {
  if (!clip) return;
  if (auto* anim = gameObject()->GetComponent<eng::AnimationPlayer>()) anim->Play(clip->name);
}

// Each step runs only if the earlier ones did not take the object, so their order is the order of
// preference.
void Interactable::InteractedWith() {
  SceneObject* self = gameObject();
  bool ground = false;
  SceneObject* groundObject = nullptr;
  if (DropUnderFinger(ground, groundObject)) return;
  // Given to a character anywhere on its body, not only exactly on a hand.
  // (A thing that lands in front of the character is still a finger's drop: its landing is heard.)
  if (droppedByFinger_ && OfferToCharacter(*self)) return;
  // Such an object looks for no areas below it and falls straight to the nearest ground, even if
  // ground was found under the finger.
  if (!isCheckDownwards) {
    DetectNearestGround(false);
    return;
  }
  if (ground && groundObject) {
    EnableOwnAreas();
    // The object becomes a sibling of the ground strip, not its child.
    self->SetParent(groundObject->parent(), true);
    ChangeMySortingOrderAccordingToWorld();
    LandedOnFloor();
    UnlockDrag();
    return;
  }
  SceneObject* below = nullptr;
  if (DropBelow(below)) return;
  if (!below) {
    ResetMe();
    return;
  }
  // The strip found by the ray supplies only the new parent; DetectNearestGround searches again
  // for the one to land on.
  self->SetParent(below->parent(), true);
  DetectNearestGround(false);
}

SceneObject* Interactable::ClaimPoint(PlacingObjectData& area, size_t entry) {
  LockDrag();
  int n = FindNearestAvailableChildPointInArea(static_cast<int>(entry));
  if (n < 0) return nullptr;
  SceneObject* p = area.arrayOfPoints[static_cast<size_t>(n)].get();
  SettleOnPoint(area, *p);
  return p;
}

// Each Ref is tested on its own, so if the area disappears during the travel the object still
// gives back its lock, and if the object disappears the area's event is still raised.
std::function<void()> Interactable::Arrival(PlacingObjectData& area, SceneObject& point,
                                            bool placedBeforeUnlock) {
  return [me = Ref<Interactable>(this), areaRef = Ref<PlacingObjectData>(&area),
          pointRef = Ref<SceneObject>(&point), placedBeforeUnlock] {
    if (me && areaRef && areaRef->SetMeAfterPlacing)
      me->ChangeMySortingOrderAccordingToPlace(areaRef->SortingOrderForPoint(pointRef.get()),
                                               names::kDefaultSortingLayer);
    if (placedBeforeUnlock && areaRef) areaRef->PlayObjectPlacedEvent(pointRef.get());
    if (me) me->UnlockDrag();  // gone, it gave its hold back as it went
    if (!placedBeforeUnlock && areaRef) areaRef->PlayObjectPlacedEvent(pointRef.get());
  };
}

// Unlike SettleOnPoint, this leaves the rotation as it is and ChildOfPAO to the caller, which sets
// it at once or when the slide ends.
void Interactable::RestOnPlace(PlacingObjectData& area) {
  PlayARandomPlaceOrItemSound(area.arrayOfObjectPlacedSounds, area.isLoopType, area.myAudioSource.get());
  gameObject()->SetParent(area.gameObject(), true);
  gameObject()->SetLocalScale(originalScale);
  ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), names::kDefaultSortingLayer);
  EnableOwnAreas();
}

void Interactable::ArrivedOnPlace(PlacingObjectData& area) {
  PlayOnOwnAnimation(animationToTrigger);
  UnlockDrag();
  lastInteractedWithObject = area.gameObject();
}

// The indices are kept because ClaimPoint looks the area up by its entry. A collider listed twice
// gives two entries: in a list A, B, A, a hit on A returns 0 and 2. An empty result means the
// object does not accept the area.
std::vector<size_t> Interactable::AcceptingEntries(const eng::Collider2D* hit) const {
  std::vector<size_t> entries;
  for (size_t i = 0; i < arrayOfAreasToCollideWith.size(); ++i)
    if (arrayOfAreasToCollideWith[i].get() == hit) entries.push_back(i);
  return entries;
}

bool Interactable::DropUnderFinger(bool& groundFound, SceneObject*& groundObject) {
  SceneObject* self = gameObject();
  std::vector<eng::Collider2D*> hits =
      eng::Physics2D::OverlapCircleAll(Vec2Of(self->position()), kFingerRadius, QueryMask());
  if (TakeAcceptedArea(hits, Reach::UnderFinger, groundObject)) return true;
  groundFound = groundObject != nullptr;
  return false;
}

bool Interactable::DropBelow(SceneObject*& groundObject) {
  SceneObject* self = gameObject();
  std::vector<eng::Collider2D*> hits;
  for (const auto& hit : eng::Physics2D::RaycastAll(Vec2Of(self->position()), {0, -1},
                                                    std::numeric_limits<float>::infinity(), QueryMask()))
    hits.push_back(hit.collider);
  if (TakeAcceptedArea(hits, Reach::Below, groundObject)) return true;
  // The areas this object carries open before the fall, because the fall itself does not open
  // them.
  if (groundObject) EnableOwnAreas();
  return false;
}

// The area goes in as the only hit, so the usual rules for entries, enabled state and free points
// apply; any ground found is discarded.
bool Interactable::DropIntoArea(eng::Collider2D& area) {
  SceneObject* ground = nullptr;
  return TakeAcceptedArea({&area}, Reach::UnderFinger, ground);
}

void Interactable::LandInFront(Vec3 to, int frontOrder) {
  LockDrag();
  Ref<Interactable> me(this);
  eng::Tweens::Move(gameObject(), to, kFallToGround).OnComplete([me, frontOrder] {
    if (!me) return;  // gone, it gave its hold back as it went
    me->ChangeMySortingOrderAccordingToWorld();
    // This must follow the world sorting, which would otherwise overwrite the raised order. The
    // shift keeps the gaps between renderers: with frontOrder 20, orders 5 and 7 become 20 and 22.
    if (me->GetLowesetSortingOrder() < frontOrder)
      me->ChangeMySortingOrderAccordingToGround(frontOrder, names::kDefaultSortingLayer);
    me->LandedOnFloor();
    me->UnlockDrag();
  });
}

bool Interactable::TakeAcceptedArea(const std::vector<eng::Collider2D*>& hits, Reach reach,
                                    SceneObject*& groundObject) {
  SceneObject* self = gameObject();
  Ref<Interactable> me(this);
  const bool under = reach == Reach::UnderFinger;
  for (eng::Collider2D* hit : hits) {
    auto* area = hit->gameObject()->GetComponent<PlacingObjectData>();
    // A disabled area is not skipped outright: it goes on to the ground test below and can still
    // count as ground.
    if (area && area->enabled()) {
      for (size_t i : AcceptingEntries(hit)) {
        // An area without points has no occupancy check, so it takes any number of objects that
        // accept it.
        if (area->arrayOfPoints.empty()) {
          // A plate or a tray answers like any other place: under the finger the object stays
          // where it was let go, from above it slides down onto it.
          RestOnPlace(*area);
          if (under) {
            ChildOfPAO = true;
          } else {
            Vec3 to(self->position().x, area->gameObject()->position().y, 0);
            eng::Tweens::Move(self, to, kSlideIntoArea).OnComplete([me] {
              if (me) me->ChildOfPAO = true;
            });
          }
          ArrivedOnPlace(*area);
          return true;
        }
        SceneObject* p = ClaimPoint(*area, i);
        if (!p) continue;
        // ClaimPoint has already made the point the parent, so local zero and the point's world
        // position are the same spot.
        if (under)
          eng::Tweens::Move(self, p->position(), kTravelToPoint).OnComplete(Arrival(*area, *p, true));
        else
          eng::Tweens::LocalMove(self, Vec3(0, 0, 0), kTravelToPoint).OnComplete(Arrival(*area, *p, false));
        // The object shrinks away and then resets. Under the finger this ends the drop before any
        // clip plays or lastInteractedWithObject is recorded; from above, both still follow.
        if (area->isTouchedObjectReset) {
          if (!under) eng::Debug::Log("Check 2");
          eng::Tweens::Scale(self, Vec3(0, 0, 0), kShrinkBeforeReset).OnComplete([me] {
            if (me) me->ResetMe();
          });
          if (under) return true;
        }
        if (area->clipToPlay) {
          // The area's own clip takes precedence; only without one does the object's
          // animationToTrigger play, and then on the area's player.
          PlayAreaClip(*area, self);
        } else if (under && animationToTrigger && area->enabled() && isAllowToChangeAnimation) {
          eng::Tweens::Pause(self);
          self->SetLocalPosition({0, 0, 0});
          if (auto* anim = area->gameObject()->GetComponent<eng::AnimationPlayer>())
            anim->Play(animationToTrigger->name);
          if (auto* other = area->gameObject()->GetComponent<Interactable>())
            other->isAllowToChangeAnimation = false;
          // The paused move never completes, so arrival is now.
          UnlockDrag();
        }
        lastInteractedWithObject = area->gameObject();
        return true;
      }
      continue;  // an enabled area that takes nothing here is not ground either
    }
    // Under the finger the last ground strip counts; below, the farthest.
    if (hit->gameObject()->CompareTag(names::kGroundTag)) groundObject = hit->gameObject();
  }
  return false;
}

// Only x and z are kept in the fall: from (2, 5, 1) to ground at y = -3 the object lands at (2,
// -3, 1).
void Interactable::DetectNearestGround(bool onGround) {
  SceneObject* self = gameObject();
  if (onGround && GroundRightHere(self->position())) {
    ChangeMySortingOrderAccordingToWorld();
    LandedOnFloor();
    UnlockDrag();
    return;
  }
  SceneObject* ground = NearestGroundBelow(self->position());
  if (!ground) {
    // Nothing to stand on below: go home rather than hang in the air with the lock held.
    ResetMe();
    return;
  }
  Ref<Interactable> me(this);
  eng::Tweens::Move(self, Vec3(self->position().x, ground->position().y, self->position().z), kFallToGround)
      .OnComplete([me] {
        if (me) me->UnlockDrag();
        if (me) {
          // World sorting compares heights, so it waits until the object has reached its final
          // one.
          me->ChangeMySortingOrderAccordingToWorld();
          me->LandedOnFloor();
        }
      });
}

}  // namespace game
