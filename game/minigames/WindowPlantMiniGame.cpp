/*
 * Plays a planting sequence in which a seed bag and then a watering can are dragged over the same
 * zone. Update handles the finger, while SeedBagPlaced and CanPlaced run the timed part through
 * nested tween callbacks. The placed flags serve as locks: Starting opens the bag, the bag's
 * return home opens the can, and the can's return home leads to Ending. Both items share loc as
 * the place to go back to, which works because their turns do not overlap.
 */
#include "game/minigames/WindowPlantMiniGame.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/Tweens.h"
#include "game/common/SoundManager.h"
#include "game/props/SwitcherObject.h"

namespace game {

ENG_REGISTER_COMPONENT(WindowPlantMiniGame);

namespace {
// Looks at the first child alone, so an item's particle system has to sit on child 0. A missing
// object, child or component gives null, and the callers then skip the effect.
eng::ParticleSystem* EffectOf(eng::SceneObject* o) {
  eng::SceneObject* first = o ? o->GetChild(0) : nullptr;
  return first ? first->GetComponent<eng::ParticleSystem>() : nullptr;
}
void EnableBox(eng::SceneObject* o, bool on) {
  if (auto* box = o ? o->GetComponent<eng::BoxCollider2D>() : nullptr) box->SetEnabled(on);
}
eng::Vec3 Uniform(float s) { return {s, s, s}; }
}  // namespace

void WindowPlantMiniGame::Fields(eng::FieldVisitor& v) {
  v.Field("MainObject", MainObject);
  v.Field("SeedBag", SeedBag);
  v.Field("WaterCan", WaterCan);
  v.Field("steam", steam);
  v.Field("flower", flower);
  v.Field("Circle", Circle);
  v.Field("outerFlower", outerFlower);
  v.Field("Window", Window);
  v.Field("WaterSound", WaterSound);
  v.Field("GameStarted", GameStarted);
  v.Field("seedBagSelected", seedBagSelected);
  v.Field("seedBagPlaced", seedBagPlaced);
  v.Field("WaterCanSelected", WaterCanSelected);
  v.Field("WaterCanPlaced", WaterCanPlaced);
  v.Field("loc", loc);
  v.Field("SeedSound", SeedSound);
}

void WindowPlantMiniGame::Start() {
  ResetFlags();
  RememberHome({SeedBag.get(), WaterCan.get(), steam.get(), flower.get()});
}

void WindowPlantMiniGame::ResetFlags() {
  GameStarted = false;
  // True means locked here: neither item can be pressed until its turn clears the flag.
  WaterCanPlaced = true;
  seedBagPlaced = true;
  seedBagSelected = false;
  WaterCanSelected = false;
  // Undoes the switch-off that SeedBagPlaced makes after sowing; without it the bag's box would
  // stay off in the next round.
  EnableBox(SeedBag.get(), true);
}

void WindowPlantMiniGame::Starting() {
  TakeScreen(false);
  GameStarted = true;
  if (MainObject) MainObject->SetActive(true);
  seedBagPlaced = false;
  Pulse(SeedBag.get(), kSeedPulse);
}

void WindowPlantMiniGame::Update() {
  Pointer p;
  if (!ReadPointer(p)) return;
  if (p.down) {
    StartOnMarker(p);
    if (!GameStarted) return;
    // While pressed the bag is held at 0.7, a little below its 0.8 pulse scale, whereas the can
    // uses Press's default.
    if (!seedBagPlaced && !seedBagSelected && Within(SeedBag.get(), p.world))
      Press(SeedBag.get(), seedBagSelected, loc, {kSeedPressedScale, kSeedPressedScale, 1});
    if (!WaterCanPlaced && !WaterCanSelected && Within(WaterCan.get(), p.world))
      Press(WaterCan.get(), WaterCanSelected, loc);
  }
  if (!GameStarted) return;
  if (p.held) {
    if (CarryIntoZone(SeedBag.get(), seedBagSelected, seedBagPlaced, p.world, kTargetZone)) SeedBagPlaced();
    if (CarryIntoZone(WaterCan.get(), WaterCanSelected, WaterCanPlaced, p.world, kTargetZone)) CanPlaced();
  }
  if (p.up) {
    LetGo(SeedBag.get(), seedBagSelected, seedBagPlaced, loc, eng::Ease::Linear);
    LetGo(WaterCan.get(), WaterCanSelected, WaterCanPlaced, loc, eng::Ease::Linear);
  }
}

void WindowPlantMiniGame::SeedBagPlaced() {
  eng::SceneObject* bag = SeedBag.get();
  eng::Ref<WindowPlantMiniGame> self(this);
  // Tilt and move start together and last equally long, so the bag arrives already tipped; only
  // the move carries the callback.
  eng::Tweens::Rotate(bag, {0, 0, kSeedTilt}, kStepSeconds).SetLink(this);
  eng::Tweens::LocalMove(bag, kSeedSpot, kStepSeconds).SetLink(this).OnComplete([self] {
    if (!self) return;
    eng::SceneObject* bag = self->SeedBag.get();
    if (eng::ParticleSystem* seeds = EffectOf(bag)) seeds->Play();
    if (SoundManager* sm = SoundManager::instance.get(); sm && self->SeedSound)
      sm->PlayEffect(self->SeedSound);
    // Both return tweens wait the same 2 seconds, leaving the seeds time to fall before the bag
    // turns and leaves.
    eng::Tweens::Rotate(bag, {0, 0, kSeedAsideTilt}, kStepSeconds)
        .SetDelay(kSeedingPause)
        .SetLink(self.get());
    // loc still belongs to the bag at this point, since the can stays locked until this move
    // completes and so cannot be pressed in between.
    eng::Tweens::LocalMove(bag, self->loc, kStepSeconds)
        .SetDelay(kSeedingPause)
        .SetLink(self.get())
        .OnComplete([self] {
          if (!self) return;
          // The bag's part is over, so its box goes off before the can is unlocked and begins to
          // pulse.
          EnableBox(self->SeedBag.get(), false);
          self->WaterCanPlaced = false;
          self->Pulse(self->WaterCan.get(), kCanPulse);
        });
  });
}

// Runs the watering as a chain: the can tips while moving, pours, the mist grows after 0.75 s,
// then the flower grows while the can waits 2 s before straightening and going home. Water and its
// looped sound thus last about 2.75 s plus one kStepSeconds.
void WindowPlantMiniGame::CanPlaced() {
  eng::SceneObject* can = WaterCan.get();
  eng::Ref<WindowPlantMiniGame> self(this);
  eng::Tweens::Rotate(can, {0, 0, kCanTilt}, kStepSeconds).SetLink(this);
  eng::Tweens::LocalMove(can, kCanSpot, kStepSeconds).SetLink(this).OnComplete([self] {
    if (!self) return;
    if (eng::ParticleSystem* water = EffectOf(self->WaterCan.get())) water->Play();
    self->StartLoop(self->WaterSound);
    eng::Tweens::Scale(self->steam.get(), Uniform(1), kStepSeconds)
        .SetDelay(kMistDelay)
        .SetLink(self.get())
        .OnComplete([self] {
          if (!self) return;
          eng::Tweens::Scale(self->flower.get(), Uniform(1), kStepSeconds).SetLink(self.get());
          eng::Tweens::Rotate(self->WaterCan.get(), {0, 0, 0}, kStepSeconds)
              .SetDelay(kWateringPause)
              .SetLink(self.get())
              .OnStart([self] {
                if (!self) return;
                if (eng::ParticleSystem* water = EffectOf(self->WaterCan.get())) water->Stop();
                self->StopLoop();
              })
              .OnComplete([self] {
                if (!self) return;
                // By now loc holds the can's own starting place, taken when the can was pressed,
                // no longer the bag's.
                eng::Tweens::LocalMove(self->WaterCan.get(), self->loc, kStepSeconds)
                    .SetLink(self.get())
                    .OnComplete([self] {
                      if (self) self->Ending();
                    });
              });
        });
  });
}

void WindowPlantMiniGame::Ending() {
  if (MainObject) MainObject->SetActive(false);
  GiveScreenBack();
  // From here Update returns before it reaches the carry and release code.
  GameStarted = false;
  if (outerFlower) outerFlower->SetActive(true);
  SwitchOnWithItsBox(Window.get());
  MarkFinished();
  Cheer();
}

}  // namespace game
