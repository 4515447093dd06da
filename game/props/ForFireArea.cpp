/*
 * Polls its spots once per Update and carries the result through two flags. Wood found raises
 * HasWood, a later Update turns that into CanBurn, and the lighter's trigger uses up both when it
 * starts the fire.
 */
#include "game/props/ForFireArea.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "game/common/SoundManager.h"

namespace game {

ENG_REGISTER_COMPONENT(ForFireArea);

void ForFireArea::Fields(eng::FieldVisitor& v) {
  v.Field("checkForChild", checkForChild);
  v.Field("Fire", Fire);
  v.Field("FireSound", FireSound);
}

void ForFireArea::Start() {
  HasWood = false;
  CanBurn = false;
}

bool ForFireArea::WoodLies() const {
  for (const auto& spot : checkForChild)
    if (spot && spot->childCount() > 0) return true;
  return false;
}

void ForFireArea::Update() {
  // Stands before the search below, so wood found in this Update sets CanBurn only in the next
  // one.
  if (HasWood && !CanBurn) {
    CanBurn = true;
    eng::Debug::Log("left Here");
  }
  if (!HasWood) {
    for (const auto& spot : checkForChild) {
      if (spot && spot->childCount() > 0) {
        eng::Debug::Log("right Here");
        HasWood = true;
        break;
      }
    }
  }
  // Nothing left to burn: the fire goes out (and the fireplace waits for wood again).
  if (Fire && Fire->isEmitting() && !WoodLies()) {
    // HasWood can't decide this: once true it isn't searched for again and stays true after the
    // last log is taken.
    Fire->Stop();
    HasWood = false;
    CanBurn = false;
  }
}

void ForFireArea::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag("Lighter") || !CanBurn) return;
  eng::Debug::Log("Here");
  if (Fire) Fire->Play();
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(FireSound);
  HasWood = false;
  CanBurn = false;
}

}  // namespace game
