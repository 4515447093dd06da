#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneBuild.h"

namespace eng {

/// Builds scene and prefab files into detached object trees. Nothing enters the running scene
/// here: callers adopt the roots only when the build has no problems, so a broken file is never
/// half-built.
///
/// A scene file is `{"objects": [object, ...]}`; a prefab file is one object. An object is
///   {"name", "tag", "layer" (name), "active", "position" [x,y(,z)], "rotation" (z degrees or
///    [x,y,z]), "scale" (number or [x,y(,z)]), "components": [{"type", "enabled", fields...}],
///    "children": [object, ...]}
/// or a prefab instance {"prefab": "prefabs/x.json", the same keys as overrides of its root
/// (components of a type it has are patched, others added; children are appended), and
/// "overrides": {"Child/Path": {keys for that descendant}}}.
/// References are {"ref": "/Root/Child"} (from the file's roots) or {"ref": "./A"}, "../B" (from the
/// object holding the field), with an optional "type" naming the component; they resolve after the
/// whole file is built. Assets are paths under assets/.
class SceneLoader {
 public:
  /// Reads and builds the file at `path`; problems name it `file`.
  static SceneBuild BuildFile(const std::filesystem::path& path, const std::string& file);
  /// Builds an asset path under the source folder ("scenes/2.Exterior.json").
  static SceneBuild BuildAsset(const std::string& assetPath);
  /// Builds from text (fuzzing, tests).
  static SceneBuild BuildText(std::string_view text, const std::string& file);
  /// Builds a parsed document.
  static SceneBuild BuildJson(const nlohmann::json& doc, const std::string& file);
  /// Hands over a prefab file parsed ahead (beside the game): the prefab cache's next read of
  /// `path` builds from it instead of reading the file again (once).
  static void OfferParsed(const std::string& path, nlohmann::json doc);
  /// Forgets the documents offered and not read.
  static void DropOffered();
  /// The documents offered and not read, no longer offered (for the caller to let go of where it
  /// likes: beside the game, where they were parsed).
  static std::vector<nlohmann::json> TakeOffered();
};

/// A scene file's build a few roots at a time (a scene made ready over several frames): the same
/// objects, problems and references as SceneLoader::BuildJson. `doc` must outlive the builder and
/// stay as it is while it builds.
class SceneBuilder {
 public:
  SceneBuilder(const nlohmann::json& doc, std::string file);
  ~SceneBuilder();
  SceneBuilder(const SceneBuilder&) = delete;
  SceneBuilder& operator=(const SceneBuilder&) = delete;
  /// Builds until about `objects` objects are made (one at least): plain objects one by one, a
  /// prefab instance whole, a template the first instance of a prefab needs a few objects at a
  /// time; then the references, a few a step. True once the whole file is built and its
  /// references resolved.
  bool Step(size_t objects);
  bool done() const { return done_; }
  /// The build (once done; what is left is empty).
  SceneBuild Take();
  /// The prefab documents its templates were built from (a prefab used for the first time has
  /// its template built in the same steps, and put in the prefab cache).
  std::vector<nlohmann::json> TakeDocuments();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool done_ = false;
};

}  // namespace eng
