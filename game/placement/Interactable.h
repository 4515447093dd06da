#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"
#include "game/common/Locks.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class PlacingObjectData;

using OnTocuhStart = eng::Event<>;
using OnTocuhEnded = eng::Event<>;

/// Every object the child can pick up and drag. Records where it started so it can be reset, owns
/// the depth rules by which overlapping sprites are drawn, an optional looped placed sound, and the
/// drop onto placing areas, points and ground. The object and its reset are in Interactable.cpp,
/// depth in InteractableDepth.cpp, the drop in InteractableDrop.cpp.
class Interactable : public eng::Behaviour {
  ENG_COMPONENT(Interactable)
 public:
  using Clip = eng::AssetRef<eng::AudioClip>;

  std::vector<eng::Ref<eng::Collider2D>> arrayOfAreasToCollideWith;
  bool isAllowToDrag = true;
  bool isCheckDownwards = true;
  bool isAlreadyOnGround = false;
  bool isAllowToChangeAnimation = true;
  eng::AssetRef<eng::AnimationClip> animationToTrigger;
  Clip tappingSound;
  std::vector<Clip> arrayOfObjectPlacedSounds;
  bool isLoopType = false;
  float ClipVolume = 0.5f;
  eng::Ref<eng::AudioSource> myAudioSource;
  eng::Vec3 originalScale{1, 1, 1};
  eng::Vec3 originalPosition{0, 0, 0};
  eng::Quat originalRotation{1, 0, 0, 0};
  bool ChildOfPAO = false;
  bool setMySpriteOnReset = false;
  eng::Ref<eng::SceneObject> lastInteractedWithObject;
  bool deleteOnReset = false;
  eng::Ref<eng::SceneObject> ObjectToTurnOnTap;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  /// Records where the object starts (its parent, rotation, drag permission, sprite and order) for
  /// its reset, once: Start does it, and whoever drops a fresh copy before its first frame (a
  /// dispenser's copy) calls it first, so a drop that finds nothing resets it to real values.
  void RecordStart();

  // --- events ---
  OnTocuhStart& OnTouchDown() { return onTouchDown_; }
  OnTocuhEnded& OnTouchEnded() { return onTouchEnded_; }
  /// Raises OnTouchDown (the object was picked up).
  void StartAction();
  /// Raises OnTouchEnded (the object was released, before its drop).
  void EndAction();

  /// The pick-up, one way: the drag controller has put the object in its hand and calls this once.
  /// The object leaves whatever held it (a move still running, its parent, its point), takes its
  /// own scale and rotation, answers with its voice or tapping sound, raises its touch-down event,
  /// draws on the drag layer with the areas it carries closed, and starts its first clip.
  void PickUp();

  // --- the drop and the fall (virtual, in this slot order) ---
  /// Where the released object goes: an accepted area under the finger, ground under it, an area
  /// or ground below it, or back to its start.
  virtual void InteractedWith();
  /// The fall to the nearest ground strip below; with onGround, ground right here is accepted.
  virtual void DetectNearestGround(bool onGround);

  /// Puts the object back where it started (or destroys it when deleteOnReset) and gives back the
  /// drag lock its own drop held; a lock another drop holds stays.
  void ResetMe();
  /// The holder of the drag lock for this object's drop: the pick-up takes the lock for it, and
  /// only this object's arrival (settled, landed, sent home) gives it back.
  const LockHolder& DropLock() const { return dropLock_; }

  /// Settles the object into the placing area of `area` as a drop under the finger would (the
  /// nearest free point, the area's placed sound), when the object accepts that area and it has
  /// room. False otherwise, with nothing changed.
  bool DropIntoArea(eng::Collider2D& area);
  /// Falls to `to` (a spot in front of someone who could not take it) and lands there, drawn at
  /// `frontOrder` or above, with its landing sound; its drop's hold is given back as it lands.
  void LandInFront(eng::Vec3 to, int frontOrder);
  /// The landing of a finger's drop on the floor: one of its own placed sounds, once, and a slide
  /// out from under any screen button that would hide it.
  void LandedOnFloor();

  // --- depth ---
  /// World sorting: re-layers the group of free objects touching this one by their height.
  void ChangeMySortingOrderAccordingToWorld();
  /// Shifts all renderers so the lowest gets `l`, on `sortingOrderLayer`.
  void ChangeMySortingOrderAccordingToGround(int l, const std::string& sortingOrderLayer);
  /// The same shift, except while this object is the one being dragged.
  void ChangeMySortingOrderAccordingToPlace(int l, const std::string& sortingOrderLayer);
  int GetLowesetSortingOrder() const;
  int GetHighestSortingOrder() const;
  /// The order by which overlapping objects compete for a touch (hidden parts and nested
  /// interactables do not count).
  int GetHighestSortingOrderTapping() const;

  void PlayLoopSound();
  void StopLoopSound();

  // --- pick-up steps that derived kinds extend (the drag controller calls them in its order) ---
  /// Before the pick-up sound (a character remembers the animation it will replay).
  virtual void OnPickUpStarting() {}
  /// The pick-up voice of an object tagged "Character".
  virtual void PlayPickUpVoice() {}
  /// After the object is lifted and its events raised (clothes unfold here).
  virtual void OnLifted() {}

  /// Sprite renderers of the object and all its descendants (inactive too), own first, depth first.
  std::vector<eng::SpriteRenderer*> Renderers() const;
  /// The Interactable on `o` (nullptr for none), as o->GetComponent<Interactable>() answers, from
  /// a table of this type kept by object instead of a type test of every component on it: the
  /// depth rule asks it of every object it meets, at every scene's start.
  static Interactable* On(const eng::SceneObject* o);
  int initialSortingOrder() const { return initSortingOrder; }
  eng::SceneObject* initialParent() const { return initParent.get(); }

 protected:
  /// Index of the point of area arrayOfAreasToCollideWith[Index] to settle on, or -1.
  int FindNearestAvailableChildPointInArea(int Index);
  /// The placed sound: the area's sounds if any, otherwise the object's own.
  void PlayARandomPlaceOrItemSound(const std::vector<Clip>& PODSounds, bool isLoop,
                                   eng::AudioSource* mySource);
  /// Re-enables the colliders of the placing areas this object carries.
  void EnableOwnAreas();
  /// Parents to point p, plays the placed sound and takes the area's order (the shared settling step).
  void SettleOnPoint(PlacingObjectData& area, eng::SceneObject& point);
  /// A freshly made box collider in place of the current one, fitting the current sprite.
  void RenewBoxCollider();
  /// Extra reset steps of derived kinds (after the common restore, before the final placement).
  virtual void OnResetRestored() {}
  /// Whether world sorting may re-layer this object: free objects that are not characters (a
  /// character decides for itself).
  virtual bool TakesPartInWorldSorting() const;
  /// The area's clip on its parent's animation player (arming the area's watcher) or on this object.
  void PlayAreaClip(PlacingObjectData& area, eng::SceneObject* self);

  eng::Ref<eng::SceneObject> initParent;
  int initSortingOrder = 0;
  bool initAllowToDrag = true;
  bool initChildOfPAO = false;
  eng::AssetRef<eng::Sprite> initSprite;
  /// Something of this object's drop is on its way (a travel to a point, a character walking into
  /// place): the drag lock is held for it until UnlockDrag.
  void LockDrag() { DragLock::LockDrag(dropLock_); }
  /// This object has arrived: its hold of the drag lock is given back (another drop's stays).
  void UnlockDrag() { DragLock::UnlockDrag(dropLock_); }

 private:
  bool startRecorded_ = false;
  bool droppedByFinger_ = false;  // set as a finger lets go, used up by the landing sound
  bool DropUnderFinger(bool& groundFound, eng::SceneObject*& groundObject);
  /// Where a drop looks: the circle under the finger, or the ray straight down from it.
  enum class Reach { UnderFinger, Below };
  /// The one walk over what a drop found (`hits`, in their order): the first enabled placing area
  /// this object accepts and that has room takes it (a point, or the area itself when it has none),
  /// with the arrival that `reach` asks for. An enabled area that takes nothing is passed over;
  /// any other hit tagged "Ground" is remembered in `groundObject` (the last one counts). True
  /// when an area took the object.
  bool TakeAcceptedArea(const std::vector<eng::Collider2D*>& hits, Reach reach,
                        eng::SceneObject*& groundObject);
  /// The entries of arrayOfAreasToCollideWith that name `hit`, in list order: the areas this
  /// object may be dropped on through that collider.
  std::vector<size_t> AcceptingEntries(const eng::Collider2D* hit) const;
  /// The rest on an area without points (a plate, a tray): parented to it at its own scale, the
  /// area's placed sound, the area's order, and the areas it carries open again.
  void RestOnPlace(PlacingObjectData& area);
  /// The end of a rest on such an area: the object's own clip, the drag lock given back, the area
  /// remembered as the last one it was put on.
  void ArrivedOnPlace(PlacingObjectData& area);
  /// Takes the drag lock and settles on the nearest free point of `area` (the accepted entry
  /// `entry`); nullptr when every point is taken.
  eng::SceneObject* ClaimPoint(PlacingObjectData& area, size_t entry);
  /// The arrival at `point`: the late sort by place, the placed event and the end of the lock
  /// (the drop under the finger raises the event first, the slide from above last).
  std::function<void()> Arrival(PlacingObjectData& area, eng::SceneObject& point, bool placedBeforeUnlock);
  bool DropBelow(eng::SceneObject*& groundObject);
  void PlayOnOwnAnimation(const eng::AssetRef<eng::AnimationClip>& clip);

  OnTocuhStart onTouchDown_;
  OnTocuhEnded onTouchEnded_;
  LockHolder dropLock_{this, "drop"};
  /// Counts every Interactable made (copies too) and gone, so the table On() reads is rebuilt
  /// after any change.
  struct Counted {
    Counted();
    Counted(const Counted&);
    Counted& operator=(const Counted&) = default;
    ~Counted();
  };
  Counted counted_;
};

}  // namespace game
