/*
 * Decides how objects dropped into this area are drawn and reacts when its first point is taken.
 * Whether that point is taken is read from its child count, so parenting an object to it is all it
 * takes to occupy it. OnEnable gathers the points and may start a clip on the parent; Update later
 * puts the default clip back. ForOnceTimeCalling links the two: false means a restore is still
 * due, true means there is nothing to do.
 */
#include "game/placement/PlacingObjectData.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/common/Hooks.h"
#include "game/common/SoundManager.h"
#include "game/placement/Interactable.h"

namespace game {

ENG_REGISTER_COMPONENT(PlacingObjectData);

void PlacingObjectData::Fields(eng::FieldVisitor& v) {
  v.Field("isTouchedObjectReset", isTouchedObjectReset);
  v.Field("isManualMode", isManualMode);
  v.Field("objectForReference_SP", objectForReference_SP);
  v.Field("sortingOrderOfPlacingObject", sortingOrderOfPlacingObject);
  v.Field("orderStepPerPoint", orderStepPerPoint);
  v.Field("sortingLayerNameOfPlacingObject", sortingLayerNameOfPlacingObject);
  v.Field("isAutoGet", isAutoGet);
  v.Field("arrayOfPoints", arrayOfPoints);
  v.Field("ResetHandItemsOnPlace", ResetHandItemsOnPlace);
  v.Field("SetMeAfterPlacing", SetMeAfterPlacing);
  v.Field("UseAnimattorOfParent", UseAnimattorOfParent);
  v.Field("MyParent", MyParent);
  v.Field("clipToPlay", clipToPlay);
  v.Field("arrayOfObjectPlacedSounds", arrayOfObjectPlacedSounds);
  v.Field("isLoopType", isLoopType);
  v.Field("ClipVolume", ClipVolume);
  v.Field("myAudioSource", myAudioSource);
  v.Field("myCollider2D", myCollider2D);
  v.Field("ForOnceTimeCalling", ForOnceTimeCalling);
}

bool PlacingObjectData::FirstPointTaken() const {
  return !arrayOfPoints.empty() && arrayOfPoints[0] && arrayOfPoints[0]->childCount() > 0;
}

void PlacingObjectData::OnEnable() {
  if (isAutoGet) {
    // Emptied first, so enabling the area again does not list its children twice. Index order is
    // child order, which SortingOrderForPoint relies on.
    arrayOfPoints.clear();
    for (const auto& c : gameObject()->children()) arrayOfPoints.emplace_back(c.get());
  }
  if (!isManualMode && objectForReference_SP)
    sortingOrderOfPlacingObject = objectForReference_SP->sortingOrder + 1;
  if (UseAnimattorOfParent && FirstPointTaken()) {
    eng::Debug::Log("here");
    ForOnceTimeCalling = false;
    if (MyParent) {
      // The owner's own animation changes are switched off before the clip starts; Update switches
      // them on again when the point empties.
      if (auto* owner = MyParent->gameObject()->GetComponent<Interactable>())
        owner->isAllowToChangeAnimation = false;
      if (clipToPlay) MyParent->Play(clipToPlay->name);
    }
  }
}

void PlacingObjectData::Start() {
  myCollider2D = gameObject()->GetComponent<eng::Collider2D>();
  if (myCollider2D) myCollider2D->isTrigger = true;
  ForOnceTimeCalling = true;
  if (isLoopType) myAudioSource = AddLoopSource(*gameObject(), ClipVolume);
}

void PlacingObjectData::Update() {
  // The parent-animation watcher: the placed object has been taken away, restore the default clip.
  if (!UseAnimattorOfParent || FirstPointTaken() || ForOnceTimeCalling) return;
  eng::Debug::Log("Calling From Placing Area");
  // Set before the parent is checked, so the restore is tried once per emptying even when MyParent
  // is null.
  ForOnceTimeCalling = true;
  if (!MyParent) return;
  if (auto* owner = MyParent->gameObject()->GetComponent<Interactable>())
    owner->isAllowToChangeAnimation = true;
  std::string first = MyParent->DefaultClipName();
  if (!first.empty()) {
    MyParent->Play(first);
    SetCharacterAnimationName(*MyParent->gameObject(), first);
  }
}

int PlacingObjectData::SortingOrderForPoint(const eng::SceneObject* point) {
  int order = getSortingOrderToPlace();
  if (orderStepPerPoint == 0 || !point) return order;
  // The index counts the points before this one: with a base order of 5 and a step of 10, the
  // third point gives 5 + 2 * 10 = 25. A point that is not in the list gets the plain base order.
  for (size_t i = 0; i < arrayOfPoints.size(); ++i)
    if (arrayOfPoints[i].get() == point) return order + static_cast<int>(i) * orderStepPerPoint;
  return order;
}

int PlacingObjectData::getSortingOrderToPlace() {
  // Read again on each call, so a reference whose order has changed since OnEnable still counts.
  // The result is stored, and stays in use if the reference goes away.
  if (!isManualMode && objectForReference_SP)
    sortingOrderOfPlacingObject = objectForReference_SP->sortingOrder + 1;
  return sortingOrderOfPlacingObject;
}

std::string PlacingObjectData::getSortingLayerNameToPlace() {
  if (!isManualMode && objectForReference_SP)
    sortingLayerNameOfPlacingObject = objectForReference_SP->sortingLayerName;
  return sortingLayerNameOfPlacingObject;
}

void PlacingObjectData::PlayObjectPlacedEvent(eng::SceneObject* point) { onObjectPlaced_.Invoke(point); }

void PlacingObjectData::StopLoopSound() {
  if (!myAudioSource) return;
  myAudioSource->Stop();
  // The clip is cleared as well as stopped, so the source no longer holds the sound.
  myAudioSource->clip = Clip();
}

eng::Collider2D* PlacingObjectData::Collider() const {
  // The cached collider is set in Start; before that, or if it has gone, the object is searched
  // instead.
  if (myCollider2D) return myCollider2D.get();
  return gameObject()->GetComponent<eng::Collider2D>();
}

}  // namespace game
