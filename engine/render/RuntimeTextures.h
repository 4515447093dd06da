#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/Image.h"

namespace eng {

/// Pictures made while the game runs (downloaded icons), keyed by a texture path that starts
/// with "runtime:". A sprite whose texture is such a key draws these pixels; the backend uploads
/// them on first use. Main thread only.
class RuntimeTextures {
 public:
  static constexpr std::string_view kPrefix = "runtime:";
  /// Stores `image` under a new key ("runtime:<name>#<n>") and returns the key.
  static std::string Add(const std::string& name, std::shared_ptr<const net::Image> image);
  /// The pixels for `key`, null when unknown.
  static std::shared_ptr<const net::Image> Find(const std::string& key);
  /// Forgets `key` (a picture replaced by a newer one).
  static void Remove(const std::string& key);
  static bool IsRuntimeKey(std::string_view path) { return path.substr(0, kPrefix.size()) == kPrefix; }
  static size_t size();
};

}  // namespace eng
