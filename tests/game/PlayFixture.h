/*
 * Puts together the objects a drag-and-place test needs and drives them with simulated touches,
 * frame by frame. The free helpers make sprites and clips in memory, so no asset file is read.
 * SetUp wires the shared systems and keeps pointers to them in the fixture's fields. A test then
 * makes an item and an area, links the two with Accept and plays the gesture with DragTo; until
 * that link is made, the item's list of areas stays as it was.
 */
#pragma once
// A small play scene built in code for behaviour tests: a camera, a background, the touch
// dispatcher, the drag controller, the sound manager and ground strips across the floor.
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/MainScript.h"
#include "game/common/Names.h"
#include "game/common/SoundManager.h"
#include "game/input/ItemMover.h"
#include "game/placement/Interactable.h"
#include "game/placement/PlacingObjectData.h"
#include "tests/game/LockHelpers.h"
#include "tests/harness/Harness.h"
#include "tests/harness/InputHelpers.h"

namespace game::test {

using eng::SceneObject;
using eng::Vec2;
using eng::Vec3;

// The sprite carries only a name, a size and a pivot; no image is attached here.
inline eng::AssetRef<eng::Sprite> TestSprite(Vec2 size, Vec2 pivot = {0.5f, 0.5f},
                                             const std::string& name = "test") {
  auto s = std::make_shared<eng::Sprite>();
  s->name = name;
  s->size = size;
  s->pivot = pivot;
  return eng::AssetRef<eng::Sprite>(s, name);
}

inline eng::SpriteRenderer* AddSprite(SceneObject* o, Vec2 size, int order = 0,
                                      const std::string& layer = "Default") {
  auto* sr = o->AddComponent<eng::SpriteRenderer>();
  sr->sprite = TestSprite(size);
  sr->sortingOrder = order;
  sr->sortingLayerName = layer;
  return sr;
}

inline eng::BoxCollider2D* AddBox(SceneObject* o, Vec2 size, bool trigger = false) {
  auto* b = o->AddComponent<eng::BoxCollider2D>();
  b->size = size;
  b->isTrigger = trigger;
  return b;
}

// The sample count follows from the length: 0.2 s at 22050 per second gives 4410 mono samples, all
// at the constant level 0.1.
inline eng::AssetRef<eng::AudioClip> TestClip(const std::string& name, float seconds = 0.2f) {
  auto c = std::make_shared<eng::AudioClip>();
  c->name = name;
  c->sampleRate = 22050;
  c->channels = 1;
  c->samples.assign(static_cast<size_t>(seconds * 22050), 0.1f);
  return eng::AssetRef<eng::AudioClip>(c, name);
}

class PlayFixture : public eng::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EnsureGameLayers();
    camera = Make("Main Camera", {0, 0, -10});
    camera->tag = "MainCamera";
    camera->AddComponent<eng::Camera>()->orthographicSize = 5;

    background = Make("Background");
    AddSprite(background, {30, 10}, -100);

    SceneObject* sys = Make("Systems");
    // Built outside AddComponent so that both fields are filled before the component joins its
    // object; whatever it does on being attached already finds them. The release hands ownership
    // to the raw pointer only until the unique_ptr below takes it back, and `main` then merely
    // points at it.
    auto* ms = std::make_unique<MainScript>().release();
    ms->bgTransform = background;
    ms->minimumSortingOrderForScene = 1;
    sys->AddComponent(std::unique_ptr<eng::Component>(ms));
    main = ms;

    auto* sm = sys->AddComponent<SoundManager>();
    SceneObject* fx = Make("Effects", {}, sys);
    SceneObject* loop = Make("Loop", {}, sys);
    sm->effectSource = fx->AddComponent<eng::AudioSource>();
    sm->loopSource = loop->AddComponent<eng::AudioSource>();
    sm->loopSource->loop = true;
    sound = sm;

    mover = sys->AddComponent<ItemMover>();
    mover->interactableLayer = eng::Layers::GetMask({names::kInteractableLayer});

    // Three standing lines across the floor, each strip one unit tall.
    for (int i = 0; i < 3; ++i) {
      // The centres lie at y = -4.5, -3.5 and -2.5, so the one-unit strips meet without a gap and
      // cover y from -5 to -2.
      SceneObject* g = Make("Ground" + std::to_string(i), {0, -4.5f + i, 0});
      g->tag = names::kGroundTag;
      AddBox(g, {30, 1}, true);
      grounds[i] = g;
    }
  }

  /// A draggable object with one sprite and a box collider.
  Interactable* MakeItem(const std::string& name, Vec3 pos, Vec2 size = {0.6f, 0.6f}, int order = 5,
                         SceneObject* parent = nullptr) {
    SceneObject* o = Make(name, pos, parent);
    AddSprite(o, size, order);
    AddBox(o, size);
    // Added last, so the sprite and the collider are already on the object when this component
    // arrives.
    return o->AddComponent<Interactable>();
  }

  /// A placing area with a trigger box and `points` points spread along x.
  PlacingObjectData* MakeArea(const std::string& name, Vec3 pos, Vec2 size, int points, int order = 10) {
    SceneObject* a = Make(name, pos);
    AddBox(a, size, true);
    auto* area = a->AddComponent<PlacingObjectData>();
    area->isManualMode = true;
    area->sortingOrderOfPlacingObject = order;
    for (int i = 0; i < points; ++i) {
      // Each point sits in the middle of an equal share of the width: for size.x = 3 and three
      // points, x is -1, 0 and 1. A single point goes to the centre.
      float x = points == 1 ? 0 : -size.x / 2 + size.x * (i + 0.5f) / points;
      SceneObject* p = Make(name + "_P" + std::to_string(i), {}, a);
      // Local, because x is an offset from the area's centre, wherever `pos` puts it.
      p->SetLocalPosition({x, 0, 0});
      area->arrayOfPoints.emplace_back(p);
    }
    return area;
  }

  // The item stores the area's collider, not the area itself, so the area must have one, as those
  // from MakeArea do.
  void Accept(Interactable* item, PlacingObjectData* area) {
    item->arrayOfAreasToCollideWith.emplace_back(area->gameObject()->GetComponent<eng::Collider2D>());
  }

  /// Finger down on `from`, moved to `to` over a few frames, lifted, then `settle` seconds.
  void DragTo(Vec3 from, Vec3 to, float settle = 0.6f) {
    // The press gets a frame of its own before any movement. The four moves then cover a quarter
    // of the way each: from x = 0 to x = 4 they land on 1, 2, 3 and 4, so the finger is already at
    // `to` when it lifts.
    eng::test::TouchDownWorld(from);
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
      eng::test::TouchMoveWorld(from + (to - from) * (i / 4.0f));
      Frames(1);
    }
    eng::test::TouchUpWorld(to);
    Frames(1);
    // With `settle` at zero or below, the caller gets control back one frame after the lift and
    // can look at the item before it has settled.
    if (settle > 0) Seconds(settle);
  }

  // Filled anew by SetUp for each test; the fixture never deletes what these point to.
  SceneObject* camera = nullptr;
  SceneObject* background = nullptr;
  SceneObject* grounds[3] = {};
  MainScript* main = nullptr;
  SoundManager* sound = nullptr;
  ItemMover* mover = nullptr;
};

}  // namespace game::test
