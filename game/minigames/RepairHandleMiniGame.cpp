/*
 * Runs the repair of a cupboard's handle as a chain of steps, each of which opens the next: take
 * off the broken handle, bring the glue gun, wait for the glue, bring the new handle. Update turns
 * the pointer into presses, carrying and releases, while the glides and fades move the chain on
 * through their completion callbacks. The gunFixed and HandleFixed flags serve as gates, so a
 * piece can be taken only during its own step. Ending unlocks the flow again by enabling the
 * cupboard's locker and giving back the screen.
 */
#include "game/minigames/RepairHandleMiniGame.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/common/SoundManager.h"
#include "game/containers/LockerObject.h"

namespace game {

ENG_REGISTER_COMPONENT(RepairHandleMiniGame);

void RepairHandleMiniGame::Fields(eng::FieldVisitor& v) {
  v.Field("Circle", Circle);
  v.Field("MainObject", MainObject);
  v.Field("BrokenHandle", BrokenHandle);
  v.Field("GlueGun", GlueGun);
  v.Field("GlueUp", GlueUp);
  v.Field("GlueDown", GlueDown);
  v.Field("NewHandle", NewHandle);
  v.Field("OutSideBrokenHandle", OutSideBrokenHandle);
  v.Field("LO", LO);
  // The five flags from here to HandlePressed are overwritten by ResetFlags in Start, so values
  // given to them in a scene do not last.
  v.Field("GameStarted", GameStarted);
  v.Field("gunPressed", gunPressed);
  v.Field("gunFixed", gunFixed);
  v.Field("HandleFixed", HandleFixed);
  v.Field("HandlePressed", HandlePressed);
  v.Field("startPos", startPos);
  v.Field("OutSideNewHandle", OutSideNewHandle);
  v.Field("GlueSound", GlueSound);
}

void RepairHandleMiniGame::Start() {
  ResetFlags();
  RememberHome({BrokenHandle.get(), GlueGun.get(), GlueUp.get(), GlueDown.get(), NewHandle.get()});
  // The cupboard stays shut until the repair: its locker is off, so nothing inside may be taken
  // out or dropped in meanwhile.
  if (LockerObject* lo = LO.get(); lo && !lo->enabled()) lo->LockObjects();
}

void RepairHandleMiniGame::ResetFlags() {
  GameStarted = false;
  gunPressed = false;
  // "Fixed" also stands for "not its turn yet": both pieces begin as true and ignore the finger
  // until TakeBrokenHandle clears gunFixed and Gluing clears HandleFixed.
  gunFixed = true;
  HandleFixed = true;
  HandlePressed = false;
  brokenTaken_ = false;
  EnableAnimation(BrokenHandle.get(), false);
  EnableAnimation(GlueGun.get(), false);
}

void RepairHandleMiniGame::Starting() {
  TakeScreen(true);
  GameStarted = true;
  if (MainObject) MainObject->SetActive(true);
  if (eng::SpriteRenderer* sr = RendererOf(BrokenHandle.get()))
    eng::Tweens::Color(sr, kBlinkGrey, kBlinkSeconds).SetLoops(-1).SetLink(this);
}

void RepairHandleMiniGame::Update() {
  Pointer p;
  if (!ReadPointer(p)) return;
  if (p.down) {
    StartOnMarker(p);
    if (!GameStarted) return;
    // The broken handle answers only while it waits to be taken off.
    if (!brokenTaken_ && Within(BrokenHandle.get(), p.world)) TakeBrokenHandle();
    if (!gunFixed && !gunPressed && Within(GlueGun.get(), p.world))
      Press(GlueGun.get(), gunPressed, startPos);
    // Both pieces share startPos. HandleFixed turns false only after the gun is fixed, so the two
    // are never carried at once.
    if (!HandleFixed && !HandlePressed && Within(NewHandle.get(), p.world))
      Press(NewHandle.get(), HandlePressed, startPos);
  }
  if (!GameStarted) return;
  if (p.held) {
    // CarryIntoZone returns true only in the frame the gun enters the zone, so the glide and the
    // Gluing behind it are started once.
    if (CarryIntoZone(GlueGun.get(), gunPressed, gunFixed, p.world, kTargetZone)) {
      eng::Ref<RepairHandleMiniGame> self(this);
      eng::Tweens::LocalMove(GlueGun.get(), kGluingSpot, kStepSeconds).SetLink(this).OnComplete([self] {
        if (self) self->Gluing();
      });
    }
    if (CarryIntoZone(NewHandle.get(), HandlePressed, HandleFixed, p.world, kTargetZone)) {
      eng::Ref<RepairHandleMiniGame> self(this);
      eng::Tweens::LocalMove(NewHandle.get(), kHandleSpot, kStepSeconds).SetLink(this).OnComplete([self] {
        if (self) self->Ending();
      });
    }
  }
  if (p.up) {
    LetGo(GlueGun.get(), gunPressed, gunFixed, startPos);
    LetGo(NewHandle.get(), HandlePressed, HandleFixed, startPos);
  }
}

void RepairHandleMiniGame::TakeBrokenHandle() {
  brokenTaken_ = true;
  EnableAnimation(BrokenHandle.get(), true);
  gunFixed = false;
  if (eng::SpriteRenderer* sr = RendererOf(BrokenHandle.get())) {
    // The endless blink has to stop before white is set, or it would tint the handle grey again.
    eng::Tweens::Pause(sr);
    sr->color = eng::Color::White();
  }
  Pulse(GlueGun.get(), kPulseScale);
  Click();
}

// Each step starts when the one before completes: GlueUp fades in, GlueDown fades in, the gun
// glides away. At kStepSeconds of 1 the new handle can be taken about 3 seconds after the gun
// reaches its spot; until then both gates are closed.
void RepairHandleMiniGame::Gluing() {
  EnableAnimation(GlueGun.get(), true);
  if (SoundManager* sm = SoundManager::instance.get(); sm && GlueSound) sm->PlayEffect(GlueSound);
  eng::Ref<RepairHandleMiniGame> self(this);
  eng::Tweens::Color(RendererOf(GlueUp.get()), eng::Color::White(), kStepSeconds)
      .SetLink(this)
      .OnComplete([self] {
        // The callback holds a Ref and tests it, because the game may be gone by the time the fade
        // ends.
        if (!self) return;
        eng::Tweens::Color(RendererOf(self->GlueDown.get()), eng::Color::White(), kStepSeconds)
            .SetLink(self.get())
            .OnComplete([self] {
              if (!self) return;
              EnableAnimation(self->GlueGun.get(), false);
              eng::Tweens::LocalMove(self->GlueGun.get(), kGunParking, kStepSeconds)
                  .SetLink(self.get())
                  .OnComplete([self] {
                    if (!self) return;
                    self->HandleFixed = false;
                    self->Pulse(self->NewHandle.get(), kPulseScale);
                  });
            });
      });
}

void RepairHandleMiniGame::Ending() {
  if (OutSideBrokenHandle) OutSideBrokenHandle->SetActive(false);
  if (OutSideNewHandle) OutSideNewHandle->SetActive(true);
  if (LockerObject* lo = LO.get()) lo->SetEnabled(true);
  GiveScreenBack();
  // Clearing the flag makes Running() false, so a later OnDisable does not abandon the finished
  // repair and put the pieces back. The marker stays hidden from StartOnMarker, so it cannot start
  // the game again.
  GameStarted = false;
  if (MainObject) MainObject->SetActive(false);
  MarkFinished();
  Cheer();
}

}  // namespace game
