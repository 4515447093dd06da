/*
 * Keeps the stage and the flower of one mud patch, while the tools and the watering drive it from
 * outside. Each call of FlowerGrowing enlarges a ready patch's flower a little, and the call that
 * brings scale x to 1 hands over to Cheer. The part, area and sprite helpers pass over what is
 * missing, so a tool's animation can run on. PatchOf leads from a settled tool up to its patch.
 */
#include "game/garden/MudDigging.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/common/SoundManager.h"

namespace game {

ENG_REGISTER_COMPONENT(MudDigging);

void MudDigging::Fields(eng::FieldVisitor& v) {
  v.Field("isDigged", isDigged);
  v.Field("isSeeded", isSeeded);
  v.Field("isReady", isReady);
  v.Field("DigArea", DigArea);
  v.Field("SeedArea", SeedArea);
  v.Field("AfterDigArea", AfterDigArea);
  v.Field("Flower", Flower);
  v.Field("FlowerImage", FlowerImage);
  v.Field("grownSound", grownSound);
  v.Field("grownSparkle", grownSparkle);
}

void MudDigging::FlowerGrowing() {
  eng::SceneObject* flower = Flower.get();
  if (!isReady || !flower) return;
  eng::Vec3 s = flower->localScale();
  if (s.x >= 1) return;
  // At 60 frames a second a call adds about 0.0017, so a flower starting at 0.4 needs about 6
  // seconds of watering.
  float grow = eng::Time::deltaTime() * kGrowthPerSecond;
  // The last step may pass 1 slightly; the bounce in Cheer ends at exactly 1.
  flower->SetLocalScale({s.x + grow, s.y + grow, 1});
  if (s.x + grow >= 1 && !fullGrown_) Cheer();
}

void MudDigging::Cheer() {
  fullGrown_ = true;
  if (SoundManager* sm = SoundManager::instance.get()) {
    sm->PlayCherUp();
    if (grownSound) sm->PlayEffect(grownSound);
  }
  if (eng::ParticleSystem* sparkle = grownSparkle.get()) sparkle->Play();
  // A little bounce: the flower shows off, then stands at its full size.
  if (eng::SceneObject* flower = Flower.get()) {
    // The completion holds a Ref and tests it, as the flower may be gone before the first half of
    // the bounce ends.
    eng::Ref<eng::SceneObject> f(flower);
    eng::Tweens::Scale(flower, {kBounce, kBounce, 1}, kBounceSeconds).OnComplete([f] {
      if (f) eng::Tweens::Scale(f.get(), {1, 1, 1}, kBounceSeconds);
    });
  }
}

eng::SceneObject* MudDigging::Part(size_t index) const {
  eng::SceneObject* o = gameObject();
  return index < o->childCount() ? o->GetChild(index) : nullptr;
}

void MudDigging::ShowPart(size_t index, bool shown) const {
  if (eng::SceneObject* part = Part(index)) part->SetActive(shown);
}

void MudDigging::ChooseFlower(int kind) {
  // Both ends are tested before the cast to size_t, which would turn -1 into a huge index.
  if (kind < 0 || kind >= static_cast<int>(FlowerImage.size())) {
    eng::Log::Warning("MudDigging on " + gameObject()->Path() + " has no FlowerImage[" +
                      std::to_string(kind) + "]; the flower keeps its sprite");
    return;
  }
  if (!Flower) return;
  if (auto* sr = Flower->GetComponent<eng::SpriteRenderer>())
    sr->sprite = FlowerImage[static_cast<size_t>(kind)];
}

void MudDigging::SetArea(const eng::Ref<eng::BoxCollider2D>& area, bool enabled) {
  if (eng::BoxCollider2D* c = area.get()) c->SetEnabled(enabled);
}

MudDigging* PatchOf(eng::SceneObject* tool) {
  if (!tool) return nullptr;
  eng::SceneObject* top = tool;
  while (top->parent()) top = top->parent();
  // A tool that is its own root lies loose in the scene and has not settled in a patch.
  if (top == tool || !top->CompareTag(kMudAreaTag)) return nullptr;
  return top->GetComponent<MudDigging>();
}

}  // namespace game
