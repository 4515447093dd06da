#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "game/common/Locks.h"

namespace eng {
class Collider2D;
}

namespace game {

/// A vending machine: a tap on an item in its window chooses it (a click, the button blinks red);
/// a tap on the blinking button opens the flap and half a second later a new copy of the chosen
/// item drops out at the output (the flap closes a second later); a tap on the button before
/// anything is chosen clicks and makes the items in the window hop, to say "pick one of us first".
/// Every dispense makes a new
/// object, so the machine never runs out; a copy goes away when it is reset (the bin) and, once
/// `maxCopies` of its copies lie about, the oldest one not in a hand makes room for the new one.
class VendingMachine : public eng::Behaviour {
  ENG_COMPONENT(VendingMachine)
 public:
  /// Seconds from the dispensing tap to the copy, and from the copy to the closed flap.
  static constexpr float kCopyDelay = 0.5f;
  static constexpr float kCloseDelay = 1.0f;
  /// Seconds of one blink of the armed button (white to red, restarting).
  static constexpr float kBlinkSeconds = 1.0f;
  /// How far to either side of the output a copy may come out.
  static constexpr float kOutputSpread = 0.45f;

  /// Tap areas of the items in the window; the index is the item number.
  std::vector<eng::Ref<eng::Collider2D>> ItemsInMachine;
  /// The template of each item number (inactive, each with an Interactable), same order.
  std::vector<eng::Ref<eng::SceneObject>> ObjectsToGenerate;
  /// The dispense button: a box collider (on only while an item is chosen) and a sprite (blinks).
  eng::Ref<eng::SceneObject> ButtonToGenerate;
  eng::Ref<eng::SceneObject> instantiationPosition;
  eng::Ref<eng::SceneObject> Close;
  eng::Ref<eng::SceneObject> Open;
  /// Copies of this machine that may lie about at once. Ten fill the floor in front of the machine
  /// and the shelves near it; more would bury the room's own things under a heap a child cannot
  /// sort out again (the frame stays cheap well beyond: see the benchmarks).
  int maxCopies = 10;
  /// Played as a copy drops out.
  eng::AssetRef<eng::AudioClip> dropSound;

  void Fields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnTouchBegin(eng::Vec3 screen);
  void OnTouchEnded();

  /// Chooses item `i` (as a tap on it does); out of range: nothing.
  void Choose(int i);
  /// The dispensing tap's work: disarms the button and starts the dispense sequence.
  void Dispense();
  /// The items in the window hop once (a scale there and back); one still hopping is left be.
  void NudgeItems();
  /// Seconds of half a hop, and how much an item grows at its top.
  static constexpr float kHopSeconds = 0.12f;
  static constexpr float kHopGrowth = 1.15f;
  /// The copy of item `i` (no flap, no wait): what the sequence makes after its half second.
  eng::SceneObject* MakeCopy(int i);

  int selectedItem() const { return selectedItem_; }
  bool armed() const;
  /// The copies still lying about, oldest first.
  std::vector<eng::SceneObject*> Copies();

 private:
  eng::Sequence DispenseSequence(int item);
  void MakeRoom();
  /// Takes this touch and holds the view for it.
  void TakeView();

  int selectedItem_ = -1;
  LockHolder viewLock_{this, "vending"};  // the view, while a finger chooses or dispenses
  std::vector<eng::Ref<eng::SceneObject>> copies_;
  unsigned made_ = 0;  // copies made so far (their place at the output)
};

}  // namespace game
