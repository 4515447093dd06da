#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

/// Small numbers for texture paths, so a backend finds a sprite's texture by index instead of
/// hashing its path every frame. An id never changes for the life of the process; 0 means "no
/// texture" (flat colour). Main thread only.
class TextureIds {
 public:
  /// The id of `path` (given out on first sight); 0 for an empty path.
  static uint32_t Of(std::string_view path);
  /// The path of `id`; empty for 0 or an id never given out.
  static const std::string& Path(uint32_t id);
  /// One more than the largest id given out so far.
  static uint32_t end();
};

}  // namespace eng
