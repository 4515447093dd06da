#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

using ObjectPlacedTo = eng::Event<eng::SceneObject*>;

/// A placing area: a trigger region objects can be dropped into, with ordered points (a point is
/// taken exactly while it has a child), the depth and sounds of what is placed, and an optional
/// animation of its parent (a character) while something sits on its first point.
class PlacingObjectData : public eng::Behaviour {
  ENG_COMPONENT(PlacingObjectData)
 public:
  using Clip = eng::AssetRef<eng::AudioClip>;

  bool isTouchedObjectReset = false;
  bool isManualMode = false;
  eng::Ref<eng::SpriteRenderer> objectForReference_SP;
  int sortingOrderOfPlacingObject = 0;
  /// Added to the placing order for each point before the one an object settles on (0: every
  /// point draws at the same order).
  int orderStepPerPoint = 0;
  std::string sortingLayerNameOfPlacingObject = "Default";
  bool isAutoGet = false;
  std::vector<eng::Ref<eng::SceneObject>> arrayOfPoints;
  bool ResetHandItemsOnPlace = false;
  bool SetMeAfterPlacing = false;
  bool UseAnimattorOfParent = false;
  eng::Ref<eng::AnimationPlayer> MyParent;
  eng::AssetRef<eng::AnimationClip> clipToPlay;
  std::vector<Clip> arrayOfObjectPlacedSounds;
  bool isLoopType = false;
  float ClipVolume = 0.5f;
  eng::Ref<eng::AudioSource> myAudioSource;
  eng::Ref<eng::Collider2D> myCollider2D;
  bool ForOnceTimeCalling = true;

  void Fields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  /// Order placed objects get (the reference renderer's + 1 unless in manual mode).
  int getSortingOrderToPlace();
  /// The order for an object settling on `point`: getSortingOrderToPlace() plus orderStepPerPoint
  /// for each point before it, so that the family side by side on a sofa or a bed overlap whole,
  /// one in front of the next, instead of part by part.
  int SortingOrderForPoint(const eng::SceneObject* point);
  std::string getSortingLayerNameToPlace();
  /// Raises OnObjectPlaced with the point an object has just arrived at.
  void PlayObjectPlacedEvent(eng::SceneObject* point);
  void StopLoopSound();
  ObjectPlacedTo& OnObjectPlaced() { return onObjectPlaced_; }
  /// The area's own collider (myCollider2D once first active, else the object's collider).
  eng::Collider2D* Collider() const;
  /// True when the first point exists and holds something.
  bool FirstPointTaken() const;

 private:
  ObjectPlacedTo onObjectPlaced_;
};

}  // namespace game
