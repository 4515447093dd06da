#pragma once
// A garden built in code: one mud patch (soil, mound, surface, hole, flower and its three drop
// areas) on the fixture's floor, a shovel with its soil image and a seed bag with its seeds.
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "game/garden/MudDigging.h"
#include "game/garden/SeedBag.h"
#include "game/garden/ShovalCollision.h"
#include "tests/game/PlayFixture.h"

namespace game::test {

class GardenFixture : public PlayFixture {
 protected:
  static constexpr float kPatchY = -3.0f;

  void SetUp() override {
    PlayFixture::SetUp();
    SceneObject* root = Make("Patch", {0, kPatchY, 0});
    root->tag = kMudAreaTag;
    AddBox(root, {2, 3.2f}, true)->offset = {0, 1.3f};
    const char* names[] = {"Soil", "Mound", "Surface", "Hole"};
    for (int i = 0; i < 4; ++i) {
      parts[i] = Make(names[i], {}, root);
      parts[i]->SetLocalPosition({0, 0, 0});
      AddSprite(parts[i], {2, 0.7f}, 2 + i);
    }
    parts[1]->SetActive(false);
    parts[3]->SetActive(false);
    flower = Make("Flower", {}, root);
    flower->SetLocalPosition({0, 0, 0});
    flower->SetLocalScale({0.3f, 0.3f, 1});
    flower->AddComponent<eng::SpriteRenderer>();
    patch = root->AddComponent<MudDigging>();
    patch->DigArea = MakePatchArea(root, "DigArea", true);
    patch->SeedArea = MakePatchArea(root, "SeedArea", false);
    patch->AfterDigArea = MakePatchArea(root, "AfterDigArea", false);
    patch->Flower = flower;
    for (const char* kind : {"red", "yellow", "purple"})
      patch->FlowerImage.push_back(TestSprite({1, 2}, {0.5f, 0}, kind));

    shovel = MakeItem("Shovel", {-5, -3, 0}, {0.7f, 1.56f}, 0);
    SceneObject* soil = Make("ShovelSoil", {}, shovel->gameObject());
    soil->SetLocalPosition({0, -0.36f, 0});
    AddSprite(soil, {0.5f, 0.3f}, 1)->color = {1, 1, 1, 0};
    digger = shovel->gameObject()->AddComponent<ShovalCollision>();
    digger->Shoval = shovel;
    digger->diggingSound = TestClip("dig");
    shovel->arrayOfAreasToCollideWith = {patch->DigArea.get(), patch->AfterDigArea.get()};

    bag = MakeItem("Bag", {5, -3, 0}, {0.74f, 1.03f}, 0);
    SceneObject* seeds = Make("Seeds", {}, bag->gameObject());
    seeds->SetLocalPosition({0, 0.45f, 0});
    auto* ps = seeds->AddComponent<eng::ParticleSystem>();
    ps->playOnAwake = false;
    ps->Stop();
    seedBag = bag->gameObject()->AddComponent<SeedBag>();
    seedBag->numberOfBag = 1;
    bag->arrayOfAreasToCollideWith = {patch->SeedArea.get()};
    Frames(2);
  }

  eng::BoxCollider2D* MakePatchArea(SceneObject* root, const std::string& name, bool enabled) {
    SceneObject* a = Make(name, {}, root);
    a->SetLocalPosition({0, 0.72f, 0});
    auto* box = AddBox(a, {2, 1.6f}, true);
    auto* area = a->AddComponent<PlacingObjectData>();
    area->isManualMode = true;
    area->sortingOrderOfPlacingObject = 8;
    SceneObject* p = Make(name + "P0", {}, a);
    p->SetLocalPosition({0, 0, 0});
    area->arrayOfPoints.emplace_back(p);
    box->SetEnabled(enabled);
    return box;
  }

  /// Where a tool dropped on the patch settles (the areas' point).
  Vec3 PatchPoint() const { return {0, kPatchY + 0.72f, 0}; }

  /// Carries `item` to `to` and lifts the finger; returns the game time of the lift.
  double DropAt(Interactable* item, Vec3 to) {
    DragTo(item->gameObject()->position(), to, 0);
    return eng::Time::time();
  }
  /// Runs frames until `seconds` of game time have passed since `since`.
  void Until(double since, double seconds) {
    while (eng::Time::time() < since + seconds - 1e-6) Frames(1);
  }

  static float Angle(const SceneObject* o) {
    float z = std::fmod(o->eulerAngles().z, 360.0f);
    if (z > 180) z -= 360;
    if (z < -180) z += 360;
    return z;
  }
  float SoilAlpha() const {
    return shovel->gameObject()->GetChild(0)->GetComponent<eng::SpriteRenderer>()->color.a;
  }
  int ShovelOrder() const { return shovel->gameObject()->GetComponent<eng::SpriteRenderer>()->sortingOrder; }
  int SoilOrder() const {
    return shovel->gameObject()->GetChild(0)->GetComponent<eng::SpriteRenderer>()->sortingOrder;
  }
  eng::ParticleSystem* Seeds() const {
    return bag->gameObject()->GetChild(0)->GetComponent<eng::ParticleSystem>();
  }

  /// Digs, then sows: leaves the patch seeded (the covering area open).
  void DigAndSow() {
    double t = DropAt(shovel, PatchPoint());
    Until(t, 3.2);
    t = DropAt(bag, PatchPoint());
    Until(t, 3.7);
  }

 public:
  SceneObject* parts[4] = {};
  SceneObject* flower = nullptr;
  MudDigging* patch = nullptr;
  Interactable* shovel = nullptr;
  ShovalCollision* digger = nullptr;
  Interactable* bag = nullptr;
  SeedBag* seedBag = nullptr;
};

}  // namespace game::test
