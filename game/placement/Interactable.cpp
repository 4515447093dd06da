/*
 * Remembers how a draggable object started, lifts it out of its place when it is picked up, and
 * puts it back on reset. Awake and RecordStart together store the starting state that PickUp and
 * ResetMe later read, so both must have run before either of those. ChildOfPAO and the parent link
 * change together: a pick-up clears both, and a reset restores both unless the old place has been
 * taken.
 */
#include "game/placement/Interactable.h"

#include <string>

#include "engine/Engine.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/common/Hooks.h"
#include "game/common/Locks.h"
#include "game/common/Names.h"
#include "game/common/Queries.h"
#include "game/common/SoundManager.h"
#include "game/placement/PlacingObjectData.h"

// The object itself: its fields, its life cycle, the pick-up, its looped sound and its reset.
// Depth lives in InteractableDepth.cpp, the drop in InteractableDrop.cpp.

namespace game {

ENG_REGISTER_COMPONENT(Interactable);

using eng::Ref;
using eng::SceneObject;
using eng::SpriteRenderer;
using eng::Vec3;

void Interactable::Fields(eng::FieldVisitor& v) {
  v.Field("arrayOfAreasToCollideWith", arrayOfAreasToCollideWith);
  v.Field("isAllowToDrag", isAllowToDrag);
  v.Field("isCheckDownwards", isCheckDownwards);
  v.Field("isAlreadyOnGround", isAlreadyOnGround);
  v.Field("isAllowToChangeAnimation", isAllowToChangeAnimation);
  v.Field("animationToTrigger", animationToTrigger);
  v.Field("tappingSound", tappingSound);
  v.Field("arrayOfObjectPlacedSounds", arrayOfObjectPlacedSounds);
  v.Field("isLoopType", isLoopType);
  v.Field("ClipVolume", ClipVolume);
  v.Field("myAudioSource", myAudioSource);
  v.Field("ChildOfPAO", ChildOfPAO);
  v.Field("setMySpriteOnReset", setMySpriteOnReset);
  v.Field("lastInteractedWithObject", lastInteractedWithObject);
  v.Field("deleteOnReset", deleteOnReset);
  v.Field("ObjectToTurnOnTap", ObjectToTurnOnTap);
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void Interactable::Awake() {
  startRecorded_ = false;  // a copy of a started object records its own start
  originalScale = gameObject()->localScale();
  originalPosition = gameObject()->localPosition();
  gameObject()->layer = InteractableLayer();
}

// Works once per object: the first call stores the state and later ones return at once, so a call
// made after the object has moved cannot overwrite its true start. Start calls it too, in case
// nothing did so earlier.
void Interactable::RecordStart() {
  if (startRecorded_) return;
  startRecorded_ = true;
  initParent = gameObject()->parent();
  initChildOfPAO = ChildOfPAO;
  originalRotation = gameObject()->localRotation();
  initAllowToDrag = isAllowToDrag;
  // The sprite is stored under the same flag that ResetMe checks, so initSprite is not used when
  // it was never filled.
  if (setMySpriteOnReset)
    if (auto* sr = gameObject()->GetComponent<SpriteRenderer>()) initSprite = sr->sprite;
  initSortingOrder = GetLowesetSortingOrder();
}

void Interactable::Start() {
  RecordStart();
  if (isLoopType) myAudioSource = AddLoopSource(*gameObject(), ClipVolume);
  if (isAlreadyOnGround) ChangeMySortingOrderAccordingToWorld();
}

void Interactable::StartAction() { onTouchDown_.Invoke(); }
void Interactable::EndAction() {
  // Set before the event fires, so listeners of onTouchEnded_ already see it.
  droppedByFinger_ = true;
  onTouchEnded_.Invoke();
}

// ---------------------------------------------------------------------------------------------
// The pick-up

void Interactable::PickUp() {
  SceneObject* self = gameObject();
  // Runs while the object still has its old parent and scale; OnLifted below is the counterpart
  // that sees it detached.
  OnPickUpStarting();
  if (self->CompareTag(names::kCharacterTag)) {
    PlayPickUpVoice();
  } else if (tappingSound && SoundManager::instance && SoundManager::instance->effectSource) {
    SoundManager::instance->effectSource->PlayOneShot(tappingSound);
  }
  eng::Tweens::Kill(self);  // a pick-up takes the object out of any move still running
  self->SetParent(nullptr, true);
  // Scale and rotation are set after detaching, because local values set earlier would be relative
  // to the old parent.
  self->SetLocalScale(originalScale);
  self->SetLocalRotation(originalRotation);
  if (ObjectToTurnOnTap) ObjectToTurnOnTap->SetActive(true);
  StartAction();
  // Cleared after StartAction, so onTouchDown_ listeners can still tell that the object was in a
  // place, while OnLifted finds it free.
  ChildOfPAO = false;
  OnLifted();
  for (auto* r : self->GetComponentsInChildren<SpriteRenderer>(false))
    r->sortingLayerName = names::kDragSortingLayer;
  // The areas it carries take nothing while it is in the hand (a plate does not catch the cup
  // carried with it).
  for (auto* area : self->GetComponentsInChildren<PlacingObjectData>(true))
    if (auto* col = area->Collider()) col->SetEnabled(false);
  if (isAllowToChangeAnimation)
    if (auto* anim = self->GetComponent<eng::AnimationPlayer>()) {
      std::string first = anim->DefaultClipName();
      // Returns the object to its default clip, dropping any animation that its last place had
      // started.
      if (!first.empty()) anim->Play(first);
    }
  StopLoopSound();
}

// ---------------------------------------------------------------------------------------------
// Sounds

void Interactable::PlayLoopSound() {
  // An empty list must be turned away here, since there would be no valid index to draw.
  if (!myAudioSource || arrayOfObjectPlacedSounds.empty()) return;
  myAudioSource->clip =
      arrayOfObjectPlacedSounds[eng::Random::Range(0, static_cast<int>(arrayOfObjectPlacedSounds.size()))];
  myAudioSource->Play();
}

void Interactable::StopLoopSound() {
  if (!myAudioSource) return;
  myAudioSource->Stop();
  myAudioSource->clip = Clip();
}

// ---------------------------------------------------------------------------------------------
// Reset

void Interactable::ResetMe() {
  SceneObject* self = gameObject();
  if (deleteOnReset) {
    // Objects marked this way are not restored, but drag is still unlocked, as on the normal path,
    // before the early return.
    eng::Engine::Get().Destroy(self);
    UnlockDrag();
    return;
  }
  SceneObject* parent = initParent.get();
  // Must be read before SetParent below, which would itself raise the count to at least one. If
  // another object now sits in the old place, the count is 1 and this one may not settle there.
  bool occupied = initChildOfPAO && parent && parent->childCount() > 0;
  // A move still running would otherwise pull the object away from the position restored below.
  eng::Tweens::Kill(self);
  self->SetParent(parent, true);
  self->SetLocalScale(originalScale);
  // The stored position is local, so the parent has to be back first.
  self->SetLocalPosition(originalPosition);
  self->SetRotation(originalRotation);
  // Carried interactables go back to their own starts as well; skipping this object keeps the call
  // from recursing without end.
  for (auto* other : self->GetComponentsInChildren<Interactable>(false))
    if (other != this) other->ResetMe();
  isAllowToDrag = initAllowToDrag;
  ChildOfPAO = initChildOfPAO;
  ResetWithCarriedObject(*self);
  if (setMySpriteOnReset)
    if (auto* sr = self->GetComponent<SpriteRenderer>()) sr->sprite = initSprite;
  if (auto* c = self->GetComponent<eng::Collider2D>()) c->SetEnabled(true);
  OnResetRestored();
  // With the place taken, the object is detached again, marked free and draggable, and handed to
  // InteractedWith to find its rest. Otherwise its depth follows from where it started: by the
  // world for ground objects, or by the recorded order for the rest.
  if (occupied) {
    self->SetParent(nullptr, true);
    ChildOfPAO = false;
    isAllowToDrag = true;
    InteractedWith();
  } else if (isAlreadyOnGround) {
    ChangeMySortingOrderAccordingToWorld();
  } else {
    ChangeMySortingOrderAccordingToPlace(initSortingOrder, names::kDefaultSortingLayer);
  }
  UnlockDrag();
}

void Interactable::RenewBoxCollider() {
  SceneObject* self = gameObject();
  auto* old = self->GetComponent<eng::BoxCollider2D>();
  if (!old) return;
  // Read before the old box is destroyed. It is the one setting carried over; the size comes from
  // the sprite, and anything else takes a new collider's defaults.
  bool trigger = old->isTrigger;
  eng::Engine::Get().Destroy(old);
  auto* box = self->AddComponent<eng::BoxCollider2D>();
  box->isTrigger = trigger;
  FitBoxToSprite(*box);
}

}  // namespace game
