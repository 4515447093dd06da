/*
 * Turns the release of the shovel on a mud patch into the digging or the covering animation.
 * OnReleased stops dragging and starts AfterRelease, which waits, looks for the patch and chooses
 * a course. DigStep then runs that course as numbered steps: MoveThen starts a move, and its
 * completion calls DigStep with the next number. The patch's isDigged flag decides between digging
 * and covering, and Finish, ShakeHead or a release away from any patch makes the shovel draggable
 * again.
 */
#include "game/garden/ShovalCollision.h"

#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/common/Queries.h"
#include "game/common/SoundManager.h"
#include "game/garden/MudDigging.h"
#include "game/placement/Interactable.h"

namespace game {

ENG_REGISTER_COMPONENT(ShovalCollision);

void ShovalCollision::Fields(eng::FieldVisitor& v) {
  v.Field("Shoval", Shoval);
  v.Field("diggingSound", diggingSound);
  v.Field("notYetSound", notYetSound);
}

void ShovalCollision::Start() {
  if (!Shoval) return;  // the scene checker names the missing shovel
  Shoval->OnTouchEnded().Add(this, &ShovalCollision::OnReleased);
  // Remembers which shovel was subscribed to, so that OnDestroy unsubscribes from that one even if
  // Shoval has been changed since.
  subscribedTo_ = Shoval;
}

void ShovalCollision::OnDestroy() {
  if (Interactable* s = subscribedTo_.get()) s->OnTouchEnded().Remove(this, &ShovalCollision::OnReleased);
}

void ShovalCollision::OnReleased() {
  if (!Shoval) return;
  // Dragging stays off through the wait and the animation, or the shovel could be pulled away
  // between two steps.
  Shoval->isAllowToDrag = false;
  StartSequence(AfterRelease());
}

eng::Sequence ShovalCollision::AfterRelease() {
  // PatchOf reads the shovel's parents, so the drop needs this time to settle the shovel inside
  // the patch.
  co_await eng::Seconds(kSettleWait);
  // Shoval is tested again because it may have gone during the wait.
  if (!Shoval) co_return;
  MudDigging* patch = PatchOf(Shoval->gameObject());
  if (!patch) {
    // Brought to a patch that cannot take the shovel yet (the seeds are still being sown, or
    // none are in): the shovel shakes its head instead of lying down without a word.
    if (PatchNotReadyUnder(*Shoval->gameObject())) {
      ShakeHead();
      co_return;
    }
    Shoval->isAllowToDrag = true;
    co_return;
  }
  Mud = patch->gameObject();
  // The flag is set before the first move, so the patch counts as dug while the hole is still
  // being made, and the next release settled in it takes the covering branch.
  if (!patch->isDigged) {
    patch->isDigged = true;
    DigStep(false, 1);
  } else {
    DigStep(true, 1);
  }
}

MudDigging* ShovalCollision::PatchNotReadyUnder(eng::SceneObject& shovel) {
  for (eng::Collider2D* hit :
       eng::Physics2D::OverlapCircleAll(Vec2Of(shovel.position()), kFingerRadius, QueryMask())) {
    if (!hit->gameObject()->CompareTag(kMudAreaTag)) continue;
    auto* patch = hit->gameObject()->GetComponent<MudDigging>();
    // Dug but not ready spans the time from the first dig to the end of covering. An undug patch
    // or a finished one is passed over, and the shovel is simply handed back.
    if (patch && patch->isDigged && !patch->isReady) return patch;
  }
  return nullptr;
}

void ShovalCollision::ShakeHead() {
  shaking_ = true;
  // It may be taken again at once: a pick-up stops the shake and stands it straight.
  Shoval->isAllowToDrag = true;
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(notYetSound);
  eng::SceneObject* shovel = Shoval->gameObject();
  // The wag goes from the start angle to plus kShakeAngle, then to minus kShakeAngle, then back.
  // The middle turn covers twice the angle and so gets twice the time, which makes 4 x kShakeStep
  // in all.
  eng::Vec3 start = shovel->localEulerAngles();
  eng::Ref<ShovalCollision> self(this);
  // No, no: a quick wag from side to side, then still again and ready to be carried.
  eng::Tweens::LocalRotate(shovel, start + eng::Vec3(0, 0, kShakeAngle), kShakeStep)
      .SetLink(this)
      .OnComplete([self, start] {
        if (!self || !self->Shoval) return;
        eng::Tweens::LocalRotate(self->Shoval->gameObject(), start - eng::Vec3(0, 0, kShakeAngle),
                                 2 * kShakeStep)
            .SetLink(self.get())
            .OnComplete([self, start] {
              if (!self || !self->Shoval) return;
              eng::Tweens::LocalRotate(self->Shoval->gameObject(), start, kShakeStep)
                  .SetLink(self.get())
                  .OnComplete([self] {
                    if (self) self->shaking_ = false;
                  });
            });
      });
}

MudDigging* ShovalCollision::Patch() const { return Mud ? Mud->GetComponent<MudDigging>() : nullptr; }

// The target is local to the shovel's parent, so the same few places serve whichever patch it has
// settled in.
void ShovalCollision::MoveThen(eng::Vec3 to, bool covering, int next) {
  eng::Ref<ShovalCollision> self(this);
  eng::Tweens::LocalMove(Shoval->gameObject(), to, kStepSeconds)
      .SetLink(this)
      .OnComplete([self, covering, next] {
        if (self && self->Shoval) self->DigStep(covering, next);
      });
}

void ShovalCollision::DigStep(bool covering, int step) {
  // The patch is looked up afresh at each step, since it may have gone during the move; the chain
  // then ends here.
  MudDigging* patch = Patch();
  if (!patch || !Shoval) return;
  if (!covering) {
    switch (step) {
      case 1:
        MoveThen(kLift, false, 2);
        return;
      case 2:
        // The soil's order is one above the shovel's in each call: 3 and 4 going in, 6 and 7 for
        // the way aside, 8 and 9 at the end.
        SetOrders(3, 4);
        PlayDigging();
        MoveThen(kIn, false, 3);
        return;
      case 3:
        // The surface disappears and the soil appears on the shovel at the same moment, while the
        // shovel is down, so the earth seems to be lifted out.
        patch->ShowPart(2, false);
        SetSoil(true);
        MoveThen(kLift, false, 4);
        return;
      case 4:
        SetOrders(6, 7);
        MoveThen(kAside, false, 5);
        return;
      case 5:
        patch->ShowPart(3, true);
        SetSoil(false);
        MoveThen(kIn, false, 6);
        return;
      // Step 6 ends the digging. Only now does SeedArea open, so no seeds can be dropped in before
      // the hole is finished.
      default:
        SetOrders(8, 9);
        MudDigging::SetArea(patch->DigArea, false);
        MudDigging::SetArea(patch->SeedArea, true);
        Finish();
        return;
    }
  }
  switch (step) {
    case 1:
      PlayDigging();
      MoveThen(kAside, true, 2);
      return;
    case 2:
      // Covering reverses the pictures: the open hole goes as the shovel takes up soil, and step 4
      // shows the mound as the soil leaves it.
      patch->ShowPart(3, false);
      SetSoil(true);
      MoveThen(kLift, true, 3);
      return;
    case 3:
      MoveThen(kIn, true, 4);
      return;
    case 4:
      patch->ShowPart(1, true);
      SetSoil(false);
      MoveThen(kIn, true, 5);  // a pause in place
      return;
    default:
      // Step 5 ends the covering. The soil is already transparent, so only the shovel's own order
      // is set.
      if (auto* sr = Shoval->gameObject()->GetComponent<eng::SpriteRenderer>()) sr->sortingOrder = 8;
      MudDigging::SetArea(patch->AfterDigArea, false);
      // From here on FlowerGrowing takes effect; before this, watering the patch changes nothing.
      patch->isReady = true;
      Finish();
      return;
  }
}

void ShovalCollision::SetOrders(int shovel, int soil) {
  eng::SceneObject* s = Shoval->gameObject();
  if (auto* sr = s->GetComponent<eng::SpriteRenderer>()) sr->sortingOrder = shovel;
  if (eng::SceneObject* image = s->GetChild(0))
    if (auto* sr = image->GetComponent<eng::SpriteRenderer>()) sr->sortingOrder = soil;
}

void ShovalCollision::SetSoil(bool opaque) {
  // The soil is hidden through its alpha and stays active; white leaves the sprite's own colours
  // as they are.
  if (eng::SceneObject* image = Shoval->gameObject()->GetChild(0))
    if (auto* sr = image->GetComponent<eng::SpriteRenderer>())
      sr->color = eng::Color{1, 1, 1, opaque ? 1.0f : 0.0f};
}

void ShovalCollision::PlayDigging() {
  if (SoundManager* sm = SoundManager::instance.get()) sm->PlayEffect(diggingSound);
}

void ShovalCollision::Finish() {
  // Gives back the dragging that OnReleased took away, before the shovel is told that its work is
  // done.
  Shoval->isAllowToDrag = true;
  Shoval->InteractedWith();
}

}  // namespace game
