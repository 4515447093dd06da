/*
 * Runs a three-step repair in which the player drags the water, oil and engine bottles, in that
 * order, to their pouring spots. Update turns the pointer into presses, drags and releases; once a
 * bottle reaches its zone, a chain of tweens takes over, each completion starting the next: move,
 * tilt, pour, glide home. The end of that chain unlocks the next bottle or finishes the game. The
 * fixed flags decide which bottle answers the finger, and Starting must run before bottles can be
 * dragged.
 */
#include "game/minigames/CarRepairMiniGame.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/common/SoundManager.h"
#include "game/props/SwitcherObject.h"

namespace game {

ENG_REGISTER_COMPONENT(CarRepairMiniGame);

namespace {
// The stream has to sit on the bottle's first child. A null bottle or a child without a particle
// system gives null, and the callers then pour without a stream.
eng::ParticleSystem* StreamOf(eng::SceneObject* bottle) {
  eng::SceneObject* first = bottle ? bottle->GetChild(0) : nullptr;
  return first ? first->GetComponent<eng::ParticleSystem>() : nullptr;
}
}  // namespace

void CarRepairMiniGame::Fields(eng::FieldVisitor& v) {
  v.Field("Circle", Circle);
  v.Field("MainObject", MainObject);
  v.Field("waterBottle", waterBottle);
  v.Field("oilBottle", oilBottle);
  v.Field("EngineBottle", EngineBottle);
  v.Field("PouringSound", PouringSound);
  v.Field("GameStarted", GameStarted);
  v.Field("waterBottleTapped", waterBottleTapped);
  v.Field("waterBottleFixed", waterBottleFixed);
  v.Field("oilBottleTapped", oilBottleTapped);
  v.Field("oilBottleFixed", oilBottleFixed);
  v.Field("engineBottleTapped", engineBottleTapped);
  v.Field("engineBottleFixed", engineBottleFixed);
  v.Field("startPos", startPos);
  v.Field("CarLights", CarLights);
  v.Field("HappyHorn", HappyHorn);
  v.Field("Car", Car);
  v.Field("CarSwitch", CarSwitch);
}

eng::SceneObject* CarRepairMiniGame::bottle(int i) const {
  return (i == 0 ? waterBottle : i == 1 ? oilBottle : EngineBottle).get();
}
bool& CarRepairMiniGame::tapped(int i) {
  return i == 0 ? waterBottleTapped : i == 1 ? oilBottleTapped : engineBottleTapped;
}
// True means the bottle ignores the finger, either because its turn has not come or because it has
// already reached its zone. The reference lets callers write the named field through the index.
bool& CarRepairMiniGame::fixed(int i) {
  return i == 0 ? waterBottleFixed : i == 1 ? oilBottleFixed : engineBottleFixed;
}

void CarRepairMiniGame::Start() {
  ResetFlags();
  RememberHome({waterBottle.get(), oilBottle.get(), EngineBottle.get()});
}

void CarRepairMiniGame::ResetFlags() {
  GameStarted = false;
  for (int i = 0; i < 3; ++i) {
    tapped(i) = false;
    fixed(i) = true;  // every bottle waits for its turn
  }
}

void CarRepairMiniGame::Starting() {
  TakeScreen(false);
  GameStarted = true;
  waterBottleFixed = false;
  Blink(0);
  if (MainObject) MainObject->SetActive(true);
}

// The loop has no end of its own; the press in Update pauses it and then resets the colour to
// white, so no grey tint stays on the bottle.
void CarRepairMiniGame::Blink(int i) {
  if (eng::SpriteRenderer* sr = RendererOf(bottle(i)))
    eng::Tweens::Color(sr, kBlinkGrey, kStepSeconds).SetLoops(-1).SetLink(this);
}

void CarRepairMiniGame::Update() {
  Pointer p;
  if (!ReadPointer(p)) return;
  if (p.down) {
    StartOnMarker(p);
    if (!GameStarted) return;
    for (int i = 0; i < 3; ++i) {
      eng::SceneObject* b = bottle(i);
      if (fixed(i) || !Within(b, p.world)) continue;
      tapped(i) = true;
      eng::Tweens::Kill(b);  // a glide back home stops under the finger
      // One field serves all three bottles: ReachedZone locks the current one and the next unlocks
      // in Poured, so a press in between cannot overwrite the spot GlideHome returns to.
      startPos = b->localPosition();
      if (eng::SpriteRenderer* sr = RendererOf(b)) {
        eng::Tweens::Pause(sr);
        sr->color = eng::Color::White();
        sr->sortingOrder = kHeldOrder;
      }
      Click();
    }
  }
  if (!GameStarted) return;
  if (p.held) {
    for (int i = 0; i < 3; ++i) {
      eng::SceneObject* b = bottle(i);
      if (!b || !tapped(i) || fixed(i)) continue;
      b->SetPosition({p.world.x, p.world.y, 0});
      // The bottle follows the finger in world space, but the zone is tested in the coordinates of
      // its parent.
      if (kSteps[static_cast<size_t>(i)].zone.Contains(b->localPosition())) ReachedZone(i);
    }
  }
  if (p.up)
    for (int i = 0; i < 3; ++i) LetGo(bottle(i), tapped(i), fixed(i), startPos);
}

void CarRepairMiniGame::ReachedZone(int i) {
  // Locking first ends the drag: later held frames skip this bottle, so the finger cannot fight
  // the tween or start the chain twice.
  fixed(i) = true;
  eng::Ref<CarRepairMiniGame> self(this);
  eng::Tweens::LocalMove(bottle(i), kSteps[static_cast<size_t>(i)].pouringSpot, kStepSeconds)
      .SetLink(this)
      .OnComplete([self, i] {
        if (self) self->Tilt(i);
      });
}

void CarRepairMiniGame::Tilt(int i) {
  eng::Ref<CarRepairMiniGame> self(this);
  eng::Tweens::Rotate(bottle(i), {0, 0, kSteps[static_cast<size_t>(i)].tilt}, kStepSeconds)
      .SetLink(this)
      .OnComplete([self, i] {
        if (self) self->Pour(i);
      });
}

void CarRepairMiniGame::Pour(int i) {
  eng::SceneObject* b = bottle(i);
  if (eng::ParticleSystem* stream = StreamOf(b)) stream->Play();
  StartLoop(PouringSound);
  eng::Ref<CarRepairMiniGame> self(this);
  // The delay is the pouring time. The turn upright begins after it, and its start stops the sound
  // and the stream.
  eng::Tweens::Rotate(b, {0, 0, 0}, kStepSeconds)
      .SetDelay(kPourSeconds)
      .SetLink(this)
      .OnStart([self, i] {
        if (!self) return;
        self->StopLoop();
        if (eng::ParticleSystem* stream = StreamOf(self->bottle(i))) stream->Stop();
      })
      .OnComplete([self, i] {
        if (self) self->GlideHome(i);
      });
}

void CarRepairMiniGame::GlideHome(int i) {
  eng::Ref<CarRepairMiniGame> self(this);
  eng::Tweens::LocalMove(bottle(i), startPos, kStepSeconds).SetLink(this).OnComplete([self, i] {
    if (self) self->Poured(i);
  });
}

void CarRepairMiniGame::Poured(int i) {
  if (eng::SpriteRenderer* sr = RendererOf(bottle(i))) sr->sortingOrder = kRestOrder;
  // After bottle 0, fixed(1) becomes false and the oil bottle blinks; after bottle 2 there is no
  // next one, so the game ends.
  if (i < 2) {
    fixed(i + 1) = false;
    Blink(i + 1);
    return;
  }
  End();
}

void CarRepairMiniGame::End() {
  GiveScreenBack();
  GameStarted = false;
  if (MainObject) MainObject->SetActive(false);
  MarkFinished();
  ShowRepaired();
  SwitchOnWithItsBox(CarSwitch.get());
}

void CarRepairMiniGame::ShowRepaired() {
  for (const auto& light : CarLights)
    if (light) light->SetActive(true);
  if (SoundManager* sm = SoundManager::instance.get(); sm && HappyHorn) sm->PlayEffect(HappyHorn);
  Cheer();
  if (eng::SceneObject* car = Car.get()) {
    const float y = car->localPosition().y;
    // Four yoyo loops run up, down, up, down, so the car finishes at its starting height; an odd
    // count would leave it raised.
    eng::Tweens::LocalMoveY(car, y + kBounceHeight, kBounceSeconds)
        .SetLoops(4, eng::LoopType::Yoyo)
        .SetEase(eng::Ease::OutQuad)
        .SetLink(this);
  }
}

}  // namespace game
