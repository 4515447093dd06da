#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "game/common/Locks.h"

namespace game {

/// A dispenser (a cup from a stack, a fruit from a basket): each tap that lands on its own
/// collider releases the next object of its stock at a fixed point, or straight into the finger so that
/// the child drags it on at once. A finite stock, once used up, goes on with the generator's own
/// children from index 1 until fewer than two are left.
class ObjectGenerator : public eng::Behaviour {
  ENG_COMPONENT(ObjectGenerator)
 public:
  /// The stock, each carrying an Interactable.
  std::vector<eng::Ref<eng::SceneObject>> arrayOfObjectsHolding;
  bool isObjectToHideAutoAtStart = false;
  int currentIndexToActive = 0;
  eng::Ref<eng::SceneObject> instantiationPoint;
  /// After the last object, start again from the first.
  bool isGenerateInfinite = true;
  /// The released object goes straight into the finger.
  bool isObjectPickWhenClick = false;
  eng::AssetRef<eng::AudioClip> tappingSound;
  /// Sideways distance between the spots where the stock's objects come out: each object of the
  /// stock has a spot of its own along x, centred on `instantiationPoint` (three: left, at the
  /// point, right), so that what falls from one place (apples from a tree, fruit from a basket)
  /// does not pile up as one (0: all at the point).
  float releaseSpread = 0;

  void Fields(eng::FieldVisitor& v) override;
  /// Where the stock's object `index` comes out: the point, moved by its share of releaseSpread.
  eng::Vec3 SpotFor(int index) const;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Its turn in the touch order (game/common/MainScript.h): a tap on its own collider.
  void OnTouchBegin(eng::Vec3 screen);
  void OnTouchEnded();

 private:
  void ReleaseOwnChild();

  LockHolder touchLock_{this, "generator"};  // holds the view for the tap that makes an object
};

}  // namespace game
