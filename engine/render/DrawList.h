#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"

namespace eng {

/// The frame's draw list, built by RenderSystem::BuildDrawList: world items back to front by
/// SortKey, then screen-space items in the order they were added. The backend only draws it.
/// Item storage is reused from frame to frame, so building a list does not allocate once warm.
class DrawList {
 public:
  /// The main camera's view this frame.
  CameraView camera;

  /// A fresh item at the end (defaults as in DrawItem); the reference is valid until the next Add.
  DrawItem& Add();
  /// A flat-colour or textured quad from four corners (bottom-left, bottom-right, top-right, top-left).
  DrawItem& AddQuad(const std::array<Vec2, 4>& corners, const Color& color, bool screenSpace = false);
  /// Drops every item (storage is kept for reuse); the camera view stays.
  void Clear() { size_ = 0; }
  /// Keeps only the first `n` items (no effect when n >= size()).
  void Truncate(size_t n) { size_ = n < size_ ? n : size_; }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  DrawItem& operator[](size_t i) { return items_[i]; }
  const DrawItem& operator[](size_t i) const { return items_[i]; }
  /// The items in draw order; valid until the list is next changed.
  std::span<const DrawItem> items() const { return {items_.data(), size_}; }
  std::span<DrawItem> items() { return {items_.data(), size_}; }
  const DrawItem* begin() const { return items_.data(); }
  const DrawItem* end() const { return items_.data() + size_; }

 private:
  std::vector<DrawItem> items_;
  size_t size_ = 0;
};

}  // namespace eng
