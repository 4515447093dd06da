/*
 * Shorthands that put a configured box or circle collider on an object in one call, and turn lists
 * of colliders or raycast hits into object names so that tests can compare whole results as string
 * lists.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "tests/harness/Harness.h"

namespace eng::test {

// The returned pointer lets a test go on changing the collider; the defaults give a non-trigger
// box centred on its object.
inline BoxCollider2D* AddBox(SceneObject* o, Vec2 size, bool trigger = false, Vec2 offset = {0, 0}) {
  auto* b = o->AddComponent<BoxCollider2D>();
  b->size = size;
  b->offset = offset;
  b->isTrigger = trigger;
  return b;
}

inline CircleCollider2D* AddCircle(SceneObject* o, float radius, bool trigger = false) {
  auto* c = o->AddComponent<CircleCollider2D>();
  c->radius = radius;
  c->isTrigger = trigger;
  return c;
}

/// Names of the objects of the colliders, in the order given.
inline std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
  std::vector<std::string> out;
  for (auto* c : cs) out.push_back(c->gameObject()->name);
  return out;
}

inline std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
  std::vector<std::string> out;
  for (const auto& h : hits) out.push_back(h.collider->gameObject()->name);
  return out;
}

}  // namespace eng::test
