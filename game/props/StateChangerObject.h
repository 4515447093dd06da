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
/// sound that each tap starts or stops.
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

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Its turn in the touch order (game/common/MainScript.h): a tap on its own collider.
  void OnTouchBegin(eng::Vec3 screen);
  void OnTouchEnded();

  bool loopPlaying() const { return isPlaying; }

 private:
  int EntryCount() const;
  void Show(int i);

  eng::Ref<eng::SpriteRenderer> mySpriteRenderer;
  eng::Ref<eng::AnimationPlayer> myAnimator;
  eng::Ref<eng::AudioSource> myAudio;
  bool isPlaying = false;
  bool isFirstTime = false;
  LockHolder touchLock_{this, "state changer"};  // holds the view for the tap that changes it
};

}  // namespace game
