#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "game/common/Locks.h"

namespace eng {
class BoxCollider2D;
}

namespace game {

/// One of two items that belong together (two maracas, the two handles of a tray), each in one
/// hand of a character. The pair's holder (its parent when first active: a basket or the tray's
/// stand, with an Interactable and a box collider) can be carried as a whole while the items sit
/// in it. A tap on an item in a hand sends both items back to the holder together (each slides
/// 0.8 s); the holder dropped into a character's hand gives both items to that character's hands
/// again (each to its `handPoint`) and goes home empty. A tap on the empty holder calls the pair
/// home as a tap on one of the items does: the holder keeps its box for that tap while it waits.
class HandlingTwoItems : public eng::Behaviour {
  ENG_COMPONENT(HandlingTwoItems)
 public:
  /// Seconds of the slide back to the holder.
  static constexpr float kReturnSeconds = 0.8f;

  bool isHanded = false;
  eng::Ref<HandlingTwoItems> MySecondBrother;
  /// The hand point (a character's hand area's point) this item goes to; empty: it only returns.
  eng::Ref<eng::SceneObject> handPoint;
  /// The item starts in its hand (the scene opens with the character holding the pair).
  bool startInHand = false;
  /// Played once when a tap sends the pair back.
  eng::AssetRef<eng::AudioClip> returnSound;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  /// Scene bindings by clip event: "SetInHands", "BackToInitial".
  void OnAnimationEvent(const std::string& operation, const std::string& argument) override;

  /// The item is in a hand: its tap area is on.
  void SetInHands();
  /// This item and its partner back to the holder; the holder may be carried again.
  void BackToInitial();
  /// This item alone back to its holder, at its partner's request.
  void CallFromBrother();
  /// Both items into their hand points (the holder is then empty and stays where it is).
  void GiveToHands();
  int GetHighestSortingOrder() const;
  /// A tap on the item while it is in a hand (the drag controller hands it over: the tap is the
  /// pair's, not the character's): both go back, and nothing is picked up while they slide.
  void TappedInHand();
  /// Its turn in the touch order (game/common/MainScript.h): a tap that lands on the empty holder.
  void OnTouchBegin(eng::Vec3 screen);

  eng::SceneObject* holder() const { return initialParent.get(); }

 private:
  void ReturnAlone();
  void MoveToHand();
  void FollowHandDepth();
  void SetHolderCarriable(bool on);

  eng::Ref<eng::BoxCollider2D> myCollider;
  eng::Vec3 initialPos{0, 0, 0};
  eng::Ref<eng::SceneObject> initialParent;
  LockHolder touchLock_{this, "pair going back"};  // the view and the drag lock while they slide
};

}  // namespace game
