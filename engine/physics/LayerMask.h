#pragma once

namespace eng {

/// A set of physics layers, as bits (bit n = layer n). Components list it as a field (the field
/// visitor in core names the type; the scene files hold it as a list of layer names).
struct LayerMask {
  int bits = ~0;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1; }
  bool operator==(const LayerMask&) const = default;
};

}  // namespace eng
