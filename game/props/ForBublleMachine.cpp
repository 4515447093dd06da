/*
 * Recolours the bubbles when something with a known colour tag enters the trigger.
 * OnTriggerEnter2D looks the tag up through ColourOf and does nothing when it gets nullptr.
 */
#include "game/props/ForBublleMachine.h"

#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "game/common/SoundManager.h"

namespace game {

ENG_REGISTER_COMPONENT(ForBublleMachine);

void ForBublleMachine::Fields(eng::FieldVisitor& v) {
  v.Field("myBubbles", myBubbles);
  v.Field("BlueColor", BlueColor);
  v.Field("RedColor", RedColor);
  v.Field("PurpleColor", PurpleColor);
  v.Field("GreenColor", GreenColor);
  v.Field("colourSound", colourSound);
}

// The pointer leads into this component's own fields, so it must not outlive it. Matching is
// exact: "blue" finds nothing.
const eng::Color* ForBublleMachine::ColourOf(const std::string& tag) const {
  if (tag == "Blue") return &BlueColor;
  if (tag == "Red") return &RedColor;
  if (tag == "Purple") return &PurpleColor;
  if (tag == "Green") return &GreenColor;
  return nullptr;
}

void ForBublleMachine::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!other || !myBubbles) return;
  const eng::Color* c = ColourOf(other->gameObject()->tag);
  if (!c) return;
  eng::ParticleSystem* ps = myBubbles.get();
  // Compared before the colour is overwritten, so a second "Blue" toy in a row makes no sound.
  const bool changed = !(ps->startColor == *c);
  ps->startColor = *c;
  if (changed)
    if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(colourSound);
}

}  // namespace game
