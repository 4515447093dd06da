/*
 * Runs a repair in two drags, first the glass piece and then the glue gun, each into the same
 * target zone. Update turns one pointer reading per frame into presses, carries and releases. A
 * carry that reaches the zone passes control to PiecePlaced or GunPlaced, where tweens take over;
 * their callbacks open the next step and at last call Ending. The two fixed flags also act as
 * locks, because an item whose flag is true cannot be pressed.
 */
#include "game/minigames/WindowMiniGame.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/common/SoundManager.h"
#include "game/props/StateChangerObject.h"

namespace game {

ENG_REGISTER_COMPONENT(WindowMiniGame);

void WindowMiniGame::Fields(eng::FieldVisitor& v) {
  v.Field("MainObject", MainObject);
  v.Field("GlueGun", GlueGun);
  v.Field("Glue", Glue);
  v.Field("Piece", Piece);
  v.Field("Circle", Circle);
  v.Field("Crack", Crack);
  v.Field("myWindow", myWindow);
  v.Field("piecePressed", piecePressed);
  v.Field("pieceFixed", pieceFixed);
  v.Field("gunPressed", gunPressed);
  v.Field("gunFixed", gunFixed);
  v.Field("MiniGameStarted", MiniGameStarted);
  v.Field("startPos", startPos);
  v.Field("GlueSound", GlueSound);
}

void WindowMiniGame::Start() {
  ResetFlags();
  RememberHome({GlueGun.get(), Glue.get(), Piece.get()});
}

void WindowMiniGame::ResetFlags() {
  MiniGameStarted = false;
  // Both items start locked, although the header's defaults are false. Starting frees the piece,
  // and the gun waits until the piece has settled.
  gunFixed = true;
  gunPressed = false;
  piecePressed = false;
  pieceFixed = true;
  EnableAnimation(GlueGun.get(), false);
}

void WindowMiniGame::Starting() {
  TakeScreen(false);
  if (MainObject) MainObject->SetActive(true);
  Pulse(Piece.get(), kPulseScale);
  MiniGameStarted = true;
  pieceFixed = false;
}

void WindowMiniGame::Update() {
  Pointer p;
  if (!ReadPointer(p)) return;
  if (p.down) {
    StartOnMarker(p);
    // Tested after StartOnMarker, so a start made inside that call counts for the rest of this
    // frame.
    if (!MiniGameStarted) return;
    if (!pieceFixed && !piecePressed && Within(Piece.get(), p.world))
      Press(Piece.get(), piecePressed, startPos);
    // The gun can share startPos with the piece because it is unlocked only after the piece has
    // been placed.
    if (!gunFixed && !gunPressed && Within(GlueGun.get(), p.world))
      Press(GlueGun.get(), gunPressed, startPos);
  }
  if (!MiniGameStarted) return;
  if (p.held) {
    if (CarryIntoZone(Piece.get(), piecePressed, pieceFixed, p.world, kTargetZone)) PiecePlaced();
    if (CarryIntoZone(GlueGun.get(), gunPressed, gunFixed, p.world, kTargetZone)) GunPlaced();
  }
  if (p.up) {
    LetGo(Piece.get(), piecePressed, pieceFixed, startPos);
    LetGo(GlueGun.get(), gunPressed, gunFixed, startPos);
  }
}

void WindowMiniGame::PiecePlaced() {
  eng::Ref<WindowMiniGame> self(this);
  eng::Tweens::LocalMove(Piece.get(), kPieceSpot, kStepSeconds).SetLink(this).OnComplete([self] {
    if (!self) return;
    if (eng::SceneObject* gun = self->GlueGun.get())
      eng::Tweens::Scale(gun, {kPulseScale, kPulseScale, kPulseScale}, kStepSeconds).SetLink(self.get());
    // Cleared when the move ends, not when it begins, so the gun cannot be taken while the piece
    // is still sliding into place.
    self->gunFixed = false;
  });
}

// Chains three tweens through their OnComplete callbacks: gun to the glue spot, glue to full
// opacity, gun to its parking place. Ending therefore comes about three kStepSeconds after the
// drop. Each callback tests self first, since the component may be gone by then.
void WindowMiniGame::GunPlaced() {
  eng::Ref<WindowMiniGame> self(this);
  eng::Tweens::LocalMove(GlueGun.get(), kGunSpot, kStepSeconds).SetLink(this).OnComplete([self] {
    if (!self) return;
    EnableAnimation(self->GlueGun.get(), true);
    if (SoundManager* sm = SoundManager::instance.get(); sm && self->GlueSound)
      sm->PlayEffect(self->GlueSound);
    eng::Tweens::Color(RendererOf(self->Glue.get()), eng::Color{1, 1, 1, 1}, kStepSeconds)
        .SetEase(eng::Ease::Linear)
        .SetLink(self.get())
        .OnComplete([self] {
          if (!self) return;
          EnableAnimation(self->GlueGun.get(), false);
          eng::Tweens::LocalMove(self->GlueGun.get(), kGunParking, kStepSeconds)
              .SetLink(self.get())
              .OnComplete([self] {
                if (self) self->Ending();
              });
        });
  });
}

void WindowMiniGame::Ending() {
  if (Crack) Crack->SetActive(false);
  if (MainObject) MainObject->SetActive(false);
  // Stops Update from handling the piece and the gun once the panel is closed.
  MiniGameStarted = false;
  GiveScreenBack();
  SwitchOnWithItsBox(myWindow.get());
  MarkFinished();
  Cheer();
}

}  // namespace game
