/*
 * Ties effects to the touch events of the Interactable on the same object. Subscriptions last from
 * OnEnable to OnDisable, and the angle read in Start is the one a release turns back to.
 */
#include "game/placement/InteractableEventHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/common/SoundManager.h"
#include "game/placement/Interactable.h"

namespace game {

ENG_REGISTER_COMPONENT(InteractableEventHandler);

void InteractableEventHandler::Fields(eng::FieldVisitor& v) {
  v.Field("rotationAngle", rotationAngle);
  v.Field("grainPS", grainPS);
  v.Field("soundToPlay", soundToPlay);
}

void InteractableEventHandler::OnEnable() {
  auto* item = GetComponent<Interactable>();
  if (!item) return;  // nothing to follow; the scene checker reports it
  item->OnTouchDown().Add(this, &InteractableEventHandler::StartEffect);
  item->OnTouchEnded().Add(this, &InteractableEventHandler::EndEffect);
  subscribedTo_ = item;
}

void InteractableEventHandler::OnDisable() {
  // Unsubscribes from the remembered item instead of looking it up again; the handle test covers
  // one that no longer exists.
  if (Interactable* item = subscribedTo_.get()) {
    item->OnTouchDown().Remove(this, &InteractableEventHandler::StartEffect);
    item->OnTouchEnded().Remove(this, &InteractableEventHandler::EndEffect);
  }
  subscribedTo_ = eng::Ref<Interactable>();
}

void InteractableEventHandler::Start() { initialAngle = gameObject()->eulerAngles().z; }

void InteractableEventHandler::StartEffect() {
  // The target is an absolute angle, not an addition: resting at 15 with rotationAngle 40, the
  // object turns to 40, and EndEffect brings it back to 15.
  eng::Tweens::Rotate(gameObject(), {0, 0, rotationAngle}, kTiltDuration);
  if (grainPS) grainPS->Play();
  if (soundToPlay && SoundManager::instance) SoundManager::instance->PlayLoop(soundToPlay);
}

void InteractableEventHandler::EndEffect() {
  eng::Tweens::Rotate(gameObject(), {0, 0, initialAngle}, kStraightenDuration);
  if (grainPS) grainPS->Stop();
  if (soundToPlay && SoundManager::instance) SoundManager::instance->StopLoop();
}

}  // namespace game
