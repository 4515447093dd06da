#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace eng::test {

/// A manifest-free sprite made in code.
inline AssetRef<Sprite> MakeSprite(Vec2 size, Vec2 pivot = {0.5f, 0.5f},
                                   const std::string& name = "test/box") {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->texture = name + ".png";
  s->size = size;
  s->pivot = pivot;
  return AssetRef<Sprite>{s, name};
}

/// A sliced sprite with the same border (world units) on every side.
inline AssetRef<Sprite> MakeSlicedSprite(Vec2 size, float border) {
  auto s = std::make_shared<Sprite>();
  s->name = "test/panel";
  s->texture = "test/panel.png";
  s->size = size;
  s->borderLeft = s->borderBottom = s->borderRight = s->borderTop = border;
  return AssetRef<Sprite>{s, s->name};
}

inline void ExpectNear(Vec2 actual, Vec2 expected, const char* what, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps) << what << " x";
  EXPECT_NEAR(actual.y, expected.y, eps) << what << " y";
}

}  // namespace eng::test
