#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/data/SceneProblem.h"
#include "engine/render/Sprite.h"

namespace eng {

/// The generated sprite manifest (<build>/assets/sprites.json): sprite key -> size in world units,
/// pivot, slice borders and texture. Entries are shared, read-only sprites.
class SpriteManifest {
 public:
  /// Reads a manifest document; entries with bad values are skipped with a problem each.
  bool Parse(const nlohmann::json& doc, const std::string& file, SceneProblems& problems);
  /// The sprite with this key, or nullptr.
  std::shared_ptr<const Sprite> Find(const std::string& key) const;
  /// Every key, sorted (for suggestions and tools).
  std::vector<std::string> Keys() const;
  size_t size() const { return sprites_.size(); }

 private:
  std::map<std::string, std::shared_ptr<const Sprite>> sprites_;
};

}  // namespace eng
