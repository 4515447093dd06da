#pragma once
// A play room as the game builds it, made in code for the benchmarks that drive the game's own
// behaviours (placement, containers, props): the camera, the background, the touch dispatcher, the
// sound manager with its two sources and the drag controller, and ways to add what each benchmark
// times on top of it.
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/MainScript.h"
#include "game/common/Names.h"
#include "game/common/SoundManager.h"
#include "game/input/ItemMover.h"
#include "game/placement/Interactable.h"

namespace bench {

constexpr float kFrame = 1.0f / 60;

/// A picture of `size` world units named `name` (no file behind it: only its size is drawn).
inline eng::AssetRef<eng::Sprite> Picture(eng::Vec2 size, const std::string& name = "art/kitchen/cup") {
  auto s = std::make_shared<eng::Sprite>();
  s->name = name;
  s->size = size;
  return eng::AssetRef<eng::Sprite>(s, name);
}

inline eng::SpriteRenderer* AddSprite(eng::SceneObject* o, eng::Vec2 size, int order,
                                      const std::string& name = "art/kitchen/cup") {
  auto* sr = o->AddComponent<eng::SpriteRenderer>();
  sr->sprite = Picture(size, name);
  sr->sortingOrder = order;
  return sr;
}

inline eng::BoxCollider2D* AddBox(eng::SceneObject* o, eng::Vec2 size, bool trigger = false) {
  auto* b = o->AddComponent<eng::BoxCollider2D>();
  b->size = size;
  b->isTrigger = trigger;
  return b;
}

/// What a room differs in from one benchmark to the next.
struct RoomLook {
  float width = 40;                            // of the background (10 high)
  std::string background = "art/kitchen/cup";  // the background's picture name
  int minimumSortingOrderForScene = 0;         // the touch dispatcher's lowest order
  bool loopingLoopSource = false;              // the sound manager's loop source loops
};

/// The room: a fresh engine with the game's layers, its camera (orthographic size 5 at z -10),
/// "Background" `look.width` x 10, and "Systems" with the MainScript, the SoundManager and the
/// ItemMover (picking up from the layer "InteractableObject").
struct BenchRoom {
  std::unique_ptr<eng::Engine> engine;
  eng::SceneObject* camera = nullptr;
  eng::SceneObject* background = nullptr;
  eng::SceneObject* systems = nullptr;

  explicit BenchRoom(const RoomLook& look = {}) {
    engine = std::make_unique<eng::Engine>();
    eng::Log::Clear();
    game::EnsureGameLayers();
    camera = engine->CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->SetPosition({0, 0, -10});
    camera->AddComponent<eng::Camera>()->orthographicSize = 5;
    background = engine->CreateObject("Background");
    AddSprite(background, {look.width, 10}, -100, look.background);
    systems = engine->CreateObject("Systems");
    auto* ms = std::make_unique<game::MainScript>().release();
    ms->bgTransform = background;
    ms->minimumSortingOrderForScene = look.minimumSortingOrderForScene;
    systems->AddComponent(std::unique_ptr<eng::Component>(ms));
    auto* sm = systems->AddComponent<game::SoundManager>();
    sm->effectSource = engine->CreateObject("Effects", systems)->AddComponent<eng::AudioSource>();
    sm->loopSource = engine->CreateObject("Loop", systems)->AddComponent<eng::AudioSource>();
    if (look.loopingLoopSource) sm->loopSource->loop = true;
    systems->AddComponent<game::ItemMover>()->interactableLayer =
        eng::Layers::GetMask({game::names::kInteractableLayer});
  }

  /// Three ground strips `width` x 1 across the floor (y -4.5, -3.5, -2.5), triggers tagged "Ground".
  void AddGroundStrips(float width) {
    for (int i = 0; i < 3; ++i) {
      eng::SceneObject* g = engine->CreateObject("Ground" + std::to_string(i));
      g->SetPosition({0, -4.5f + static_cast<float>(i), 0});
      g->tag = game::names::kGroundTag;
      AddBox(g, {width, 1}, true);
    }
  }

  /// A carryable 0.6 x 0.6 at `pos` (under `parent` when given), drawn at `order`.
  game::Interactable* AddItem(const std::string& name, eng::Vec3 pos, eng::SceneObject* parent = nullptr,
                              int order = 0) {
    eng::SceneObject* o = engine->CreateObject(name, parent);
    o->SetPosition(pos);
    AddSprite(o, {0.6f, 0.6f}, order);
    AddBox(o, {0.6f, 0.6f});
    return o->AddComponent<game::Interactable>();
  }

  /// A finger event at the world point `world`.
  void Touch(eng::InputEvent::Type type, eng::Vec3 world) {
    eng::Vec3 s = camera->GetComponent<eng::Camera>()->WorldToScreenPoint(world);
    eng::InputEvent e;
    e.type = type;
    e.id = 0;
    e.position = {s.x, s.y};
    engine->input().Push(e);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(kFrame);
  }
};

}  // namespace bench
