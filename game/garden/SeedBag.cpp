/*
 * Runs the sowing as a timed chain: OnReleased locks dragging, AfterRelease waits and looks for
 * the patch, then the tipping, Pour and Sown follow through tween callbacks. From release to Sown
 * it takes 0.5 + 0.5 + 2 + 0.5 = 3.5 seconds. Mud carries the patch from the drop to the end of
 * the chain.
 */
#include "game/garden/SeedBag.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/garden/MudDigging.h"
#include "game/placement/Interactable.h"

namespace game {

ENG_REGISTER_COMPONENT(SeedBag);

namespace {
eng::ParticleSystem* Seeds(eng::SceneObject* bag) {
  eng::SceneObject* first = bag->GetChild(0);
  return first ? first->GetComponent<eng::ParticleSystem>() : nullptr;
}
}  // namespace

void SeedBag::Fields(eng::FieldVisitor& v) { v.Field("numberOfBag", numberOfBag); }

void SeedBag::Start() {
  Bag = GetComponent<Interactable>();
  if (Bag) Bag->OnTouchEnded().Add(this, &SeedBag::OnReleased);
}

void SeedBag::OnDestroy() {
  if (Interactable* b = Bag.get()) b->OnTouchEnded().Remove(this, &SeedBag::OnReleased);
}

void SeedBag::OnReleased() {
  if (!Bag) return;
  Bag->isAllowToDrag = false;
  StartSequence(AfterRelease());
}

eng::Sequence SeedBag::AfterRelease() {
  co_await eng::Seconds(kSettleWait);
  if (!Bag) co_return;
  MudDigging* patch = PatchOf(gameObject());
  if (!patch) {
    // The drop missed a patch, so no later step would give dragging back.
    Bag->isAllowToDrag = true;
    co_return;
  }
  Mud = patch->gameObject();
  patch->isSeeded = true;
  eng::Ref<SeedBag> self(this);
  eng::Tweens::Rotate(gameObject(), {0, 0, kTipAngle}, kTipSeconds).SetLink(this);
  // Both tweens last kTipSeconds, so the callback of one is enough to start the pouring.
  eng::Tweens::LocalMove(gameObject(), kTipPlace, kTipSeconds).SetLink(this).OnComplete([self] {
    if (self) self->Pour();
  });
}

void SeedBag::Pour() {
  if (eng::ParticleSystem* seeds = Seeds(gameObject())) seeds->Play();
  eng::Ref<SeedBag> self(this);
  // The delay is the pouring time: the bag stays tipped for two seconds, and the seeds stop as it
  // begins to straighten.
  eng::Tweens::Rotate(gameObject(), {0, 0, 0}, kStraightenSeconds)
      .SetDelay(kPourSeconds)
      .SetLink(this)
      .OnStart([self] {
        if (!self) return;
        if (eng::ParticleSystem* seeds = Seeds(self->gameObject())) seeds->Stop();
      })
      .OnComplete([self] {
        if (self) self->Sown();
      });
}

void SeedBag::Sown() {
  // Seconds have passed since the drop, so the patch is looked up again; the bag becomes draggable
  // below even if it is gone.
  if (MudDigging* patch = Mud ? Mud->GetComponent<MudDigging>() : nullptr) {
    patch->ChooseFlower(numberOfBag);
    MudDigging::SetArea(patch->SeedArea, false);
    MudDigging::SetArea(patch->AfterDigArea, true);
  }
  if (!Bag) return;
  Bag->isAllowToDrag = true;
  Bag->InteractedWith();
}

}  // namespace game
