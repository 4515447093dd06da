#pragma once
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/Locks.h"

namespace game {

/// A cycler: each tap that lands on its own collider shows the next sprite of a list, or plays the next
/// animation clip, wrapping to the first after the last; with a one-shot tap sound, or a looped
/// sound that each tap starts or stops. Scenery a swipe may start on (a sofa, a fence) sets
/// `keepsViewFree`: it answers when the finger lifts near where it went down, never holds the
/// view, and stays quiet when a prop after it in the touch order took the touch.
class StateChangerObject : public eng::Behaviour {
  ENG_COMPONENT(StateChangerObject)
 public:
  bool isSpriteBased = true;
  std::vector<eng::AssetRef<eng::Sprite>> arrayOfSpritesToChangeWith;
  std::vector<eng::AssetRef<eng::AnimationClip>> arrayOfAnimatioinClips;
  eng::AssetRef<eng::AudioClip> tappingSound;
  /// The sound is a loop that each tap starts or stops.
  bool isLopping = false;
  /// Index of the entry the next tap shows.
  int touchCount = 0;
  /// Answers on the lift of a tap instead of the press and never holds the view, so that a swipe
  /// starting on it scrolls the room (scenery: furniture, a fence, a rug).
  bool keepsViewFree = false;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Its turn in the touch order (game/common/MainScript.h): a tap on its own collider.
  void OnTouchBegin(eng::Vec3 screen);
  void OnTouchEnded();
  void OnTouchCanceled();

  bool loopPlaying() const { return isPlaying; }

 private:
  int EntryCount() const;
  void Show(int i);
  /// The tap's answer: the sound and the next entry.
  void Answer();

  eng::Ref<eng::SpriteRenderer> mySpriteRenderer;
  eng::Ref<eng::AnimationPlayer> myAnimator;
  eng::Ref<eng::AudioSource> myAudio;
  bool isPlaying = false;
  bool isFirstTime = false;
  bool tapPending_ = false;                      // keepsViewFree: a touch began on it and has not lifted yet
  eng::Vec3 pressedAt_{0, 0, 0};                 // where (screen) that touch began
  LockHolder touchLock_{this, "state changer"};  // holds the view for the tap that changes it
};

}  // namespace game
