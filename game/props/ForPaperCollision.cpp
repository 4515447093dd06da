/*
 * Turns trigger contact into drawing and erasing, with the sprite's alpha as the only record of
 * progress. Start caches the renderer and picks the first picture; without a renderer the contact
 * handler does nothing. OnTriggerStay2D marks the working tool through ToolStarts, and the mark is
 * cleared when that tool leaves or is put down, so one stroke gives one sound.
 */
#include "game/props/ForPaperCollision.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/Locks.h"
#include "game/common/SoundManager.h"

namespace game {

ENG_REGISTER_COMPONENT(ForPaperCollision);

void ForPaperCollision::Fields(eng::FieldVisitor& v) {
  v.Field("myChangingImages", myChangingImages);
  v.Field("drawSound", drawSound);
  v.Field("eraseSound", eraseSound);
}

float ForPaperCollision::alpha() const { return myRenderer ? myRenderer->color.a : 0; }

void ForPaperCollision::Start() {
  myRenderer = GetComponent<eng::SpriteRenderer>();
  if (!myRenderer) {
    eng::Log::Warning("ForPaperCollision on " + gameObject()->name +
                      ": no SpriteRenderer; the paper draws nothing");
    return;
  }
  if (myChangingImages.empty())
    eng::Log::Warning("ForPaperCollision on " + gameObject()->name +
                      ": myChangingImages is empty; the paper keeps its own picture");
  ShowRandomPicture();
}

void ForPaperCollision::ShowRandomPicture() {
  if (!myRenderer || myChangingImages.empty()) return;
  // The same picture may come up twice in a row, and an empty entry leaves the current one in
  // place.
  const auto& s = myChangingImages[eng::Random::Range(0, static_cast<int>(myChangingImages.size()))];
  if (s) myRenderer->sprite = s;
}

bool ForPaperCollision::InHand(const eng::Collider2D* other) {
  const eng::SceneObject* o = other ? other->gameObject() : nullptr;
  // Climbs from the collider's object through its parents, so a collider on a part of the held
  // item counts too. With nothing held the answer is false.
  for (const eng::SceneObject* h = DragLock::selectedItem.get(); o && h; o = o->parent())
    if (o == h) return true;
  return false;
}

void ForPaperCollision::OnTriggerExit2D(eng::Collider2D* other) {
  if (other && toolSounding_.get() == other->gameObject()) toolSounding_ = nullptr;
}

void ForPaperCollision::ToolStarts(const eng::SceneObject& tool) {
  // The scribble or the rub plays once as the child starts working on the paper with it.
  if (toolSounding_.get() == &tool) return;
  // Marked before the sound is looked up, so a tool without a sound is also handled once per
  // stroke.
  toolSounding_ = const_cast<eng::SceneObject*>(&tool);
  SoundManager* sm = SoundManager::instance.get();
  if (!sm) return;
  if (tool.CompareTag("Pencile") && drawSound) sm->PlayEffect(drawSound);
  if (tool.CompareTag("Eraser") && eraseSound) sm->PlayEffect(eraseSound);
}

void ForPaperCollision::OnTriggerStay2D(eng::Collider2D* other) {
  if (!myRenderer || !other) return;
  const eng::SceneObject* o = other->gameObject();
  if (!InHand(other)) {
    if (toolSounding_.get() == o) toolSounding_ = nullptr;  // put down: the next pick-up sounds again
    return;
  }
  if (o->CompareTag("Pencile") || o->CompareTag("Eraser")) ToolStarts(*o);
  float a = myRenderer->color.a;
  float dt = eng::Time::deltaTime();
  if (o->CompareTag("Pencile")) {
    // Half a second of contact takes alpha from 0.5 to 0.625. The colour is rebuilt as white, so a
    // tint set elsewhere is lost.
    if (a < 1) myRenderer->color = eng::Color{1, 1, 1, std::min(1.0f, a + dt * kDrawRate)};
  } else if (o->CompareTag("Eraser")) {
    // The clamp lands on exactly 0, so the next frame of contact takes the else branch. While the
    // paper stays blank, each further frame picks again.
    if (a > 0)
      myRenderer->color = eng::Color{1, 1, 1, std::max(0.0f, a - dt * kEraseRate)};
    else
      ShowRandomPicture();
  }
}

}  // namespace game
