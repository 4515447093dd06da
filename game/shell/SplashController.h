#pragma once
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Component.h"

namespace game {

/// The scene curtain: it opens when its scene first becomes active and closes (by its closing
/// clip) before a door leaves the scene. One per scene; the last one created is the instance.
class SplashController : public eng::Behaviour {
  ENG_COMPONENT(SplashController)
 public:
  static inline eng::Ref<SplashController> instance;

  eng::AssetRef<eng::AnimationClip> openingAnimation;
  eng::AssetRef<eng::AnimationClip> closingAnimation;
  /// The animation player on this object, found when it first becomes active.
  eng::Ref<eng::AnimationPlayer> anim;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  /// Plays the opening clip (by its name) on this object's animation player.
  void OpenSplash();
  /// Plays the closing clip (by its name) on this object's animation player.
  void CloseSplash();

  /// CloseSplash on the scene's curtain, if the scene has one (callers need not check).
  static void CloseCurtain();

  /// True once the opening clip has played to its end (and no closing one was asked for since).
  bool isOpen() const;
  /// True from CloseSplash on (the scene is being left).
  bool closing() const { return closing_; }
  /// Seconds the opening clip and the closing clip last (0 without them).
  float openingSeconds() const;
  float closingSeconds() const;

 private:
  void PlayClip(const eng::AssetRef<eng::AnimationClip>& clip);
  bool closing_ = false;
};

}  // namespace game
