#include "game/minigames/WindowMiniGame.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/common/SoundManager.h"
#include "game/props/StateChangerObject.h"

namespace game {

ENG_REGISTER_COMPONENT(WindowMiniGame);

namespace {
void EnableAnimation(eng::SceneObject* o, bool on) {
  if (auto* a = o ? o->GetComponent<eng::AnimationPlayer>() : nullptr) a->SetEnabled(on);
}
}  // namespace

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
  gunFixed = true;
  gunPressed = false;
  piecePressed = false;
  pieceFixed = true;
  EnableAnimation(GlueGun.get(), false);
}

void WindowMiniGame::Starting() {
  TakeScreen(false);
  if (MainObject) MainObject->SetActive(true);
  if (Piece)
    eng::Tweens::Scale(Piece.get(), {kPulseScale, kPulseScale, kPulseScale}, kStepSeconds)
        .SetLoops(-1)
        .SetLink(this);
  MiniGameStarted = true;
  pieceFixed = false;
}

void WindowMiniGame::Update() {
  Pointer p;
  if (!ReadPointer(p)) return;
  if (p.down) {
    if (StartPressed(Circle.get(), p.world)) {
      Circle->SetActive(false);
      Starting();
      Click();
    }
    if (!MiniGameStarted) return;
    auto press = [&](eng::SceneObject* o, bool& pressed) {
      eng::Tweens::Kill(o);  // its attention effect, or a glide back under the finger
      o->SetLocalScale({1, 1, 1});
      startPos = o->localPosition();
      pressed = true;
      Click();
    };
    if (!pieceFixed && !piecePressed && Within(Piece.get(), p.world)) press(Piece.get(), piecePressed);
    if (!gunFixed && !gunPressed && Within(GlueGun.get(), p.world)) press(GlueGun.get(), gunPressed);
  }
  if (!MiniGameStarted) return;
  if (p.held) {
    if (CarryIntoZone(Piece.get(), piecePressed, pieceFixed, p.world, kTargetZone)) PiecePlaced();
    if (CarryIntoZone(GlueGun.get(), gunPressed, gunFixed, p.world, kTargetZone)) GunPlaced();
  }
  if (p.up) {
    if (piecePressed && !pieceFixed) {
      piecePressed = false;
      eng::Tweens::LocalMove(Piece.get(), startPos, kStepSeconds).SetLink(this);
    }
    if (gunPressed && !gunFixed) {
      gunPressed = false;
      eng::Tweens::LocalMove(GlueGun.get(), startPos, kStepSeconds).SetLink(this);
    }
  }
}

void WindowMiniGame::PiecePlaced() {
  eng::Ref<WindowMiniGame> self(this);
  eng::Tweens::LocalMove(Piece.get(), kPieceSpot, kStepSeconds).SetLink(this).OnComplete([self] {
    if (!self) return;
    if (eng::SceneObject* gun = self->GlueGun.get())
      eng::Tweens::Scale(gun, {kPulseScale, kPulseScale, kPulseScale}, kStepSeconds).SetLink(self.get());
    self->gunFixed = false;
  });
}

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
  MiniGameStarted = false;
  GiveScreenBack();
  if (StateChangerObject* w = myWindow.get()) {
    w->SetEnabled(true);
    if (auto* box = w->gameObject()->GetComponent<eng::BoxCollider2D>()) box->SetEnabled(true);
  }
  MarkFinished();
  Cheer();
}

}  // namespace game
