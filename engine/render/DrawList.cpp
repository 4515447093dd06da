/*
 * Hands out draw items from a pool that never shrinks: size_ counts the items in use, and slots
 * past it wait for reuse.
 */
#include "engine/render/DrawList.h"

namespace eng {

DrawItem& DrawList::Add() {
  // After Clear() or Truncate() this takes a used slot with its old values, hence the full reset
  // below.
  if (size_ == items_.size()) items_.emplace_back();
  DrawItem& it = items_[size_++];
  // Reset every field but keep the string's and the vector's storage.
  it.primitive = DrawPrimitive::quad;
  it.corners = {};
  it.uv = {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}};
  it.vertices.clear();
  it.color = Color::White();
  it.texture.clear();
  it.textureId = 0;
  it.key = {};
  it.screenSpace = false;
  it.source = nullptr;
  return it;
}

DrawItem& DrawList::AddQuad(const std::array<Vec2, 4>& corners, const Color& color, bool screenSpace) {
  DrawItem& it = Add();
  it.corners = corners;
  it.color = color;
  it.screenSpace = screenSpace;
  return it;
}

}  // namespace eng
