/*
 * Plays a scene's opening clip from Start and its closing clip on request. Awake publishes the
 * object as the static instance, which CloseCurtain uses to reach it. Both clips go through
 * PlayClip, and closing_ records which was asked for last.
 */
#include "game/shell/SplashController.h"

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/SceneObject.h"

namespace game {

ENG_REGISTER_COMPONENT(SplashController);

namespace {
eng::OnReset g_reset([] { SplashController::instance = {}; });
}

void SplashController::Fields(eng::FieldVisitor& v) {
  v.Field("openingAnimation", openingAnimation);
  v.Field("closingAnimation", closingAnimation);
}

void SplashController::Awake() { instance = eng::Ref<SplashController>(this); }

void SplashController::Start() {
  // A missing player only logs here; PlayClip looks for it again each time while anim is empty.
  anim = GetComponent<eng::AnimationPlayer>();
  if (!anim) eng::Log::Warning("SplashController on " + gameObject()->Path() + " has no AnimationPlayer");
  OpenSplash();
}

void SplashController::OpenSplash() {
  closing_ = false;
  PlayClip(openingAnimation);
}

void SplashController::CloseSplash() {
  closing_ = true;
  PlayClip(closingAnimation);
}

// A finished clip stays the player's current one, so its name must match and playback must have
// stopped.
bool SplashController::isOpen() const {
  if (closing_ || !anim || !openingAnimation) return false;
  return anim->currentClipName() == openingAnimation->name && !anim->isPlaying();
}

float SplashController::openingSeconds() const { return openingAnimation ? openingAnimation->length : 0; }
float SplashController::closingSeconds() const { return closingAnimation ? closingAnimation->length : 0; }

void SplashController::CloseCurtain() {
  if (SplashController* curtain = instance.get()) curtain->CloseSplash();
}

void SplashController::PlayClip(const eng::AssetRef<eng::AnimationClip>& clip) {
  if (!anim) anim = GetComponent<eng::AnimationPlayer>();
  if (anim && clip) anim->Play(clip->name, true);
}

}  // namespace game
