#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/data/SceneProblem.h"

namespace eng {

struct Sprite;
struct Prefab;
struct AnimationClip;
struct AudioClip;
class SpriteManifest;

/// Where assets live and how they load. Asset paths are relative to assets/ ("art/kitchen/cup",
/// "sounds/pop.wav", "anims/door_open.json", "prefabs/cup.json"); paths that are absolute or climb
/// out with ".." are refused. Scenes, prefabs, clips and sounds are read from the source folder;
/// the sprite manifest and the PNGs from the build folder. Loaded assets are cached (shared,
/// read-only) until the folders change or ClearCache is called; the loaders for the kinds
/// "sprite", "clip", "anim" and "prefab" are registered with AssetLoaders at start-up.
class AssetDatabase {
 public:
  /// The source folder: PLAYHOUSE_ASSET_SOURCE_DIR from the environment, else the built-in one.
  static std::filesystem::path SourceDir();
  /// The build folder (manifest and PNGs): PLAYHOUSE_ASSET_BUILD_DIR from the environment, else built-in.
  static std::filesystem::path BuildDir();
  /// Override the folders (the game's --data-dir, tests); clears the cache.
  static void SetSourceDir(const std::filesystem::path& dir);
  static void SetBuildDir(const std::filesystem::path& dir);
  /// Back to the environment / built-in folders; clears the cache.
  static void ResetDirs();

  /// True for a plain relative asset path (no "..", not absolute, no backslash, not empty).
  static bool IsSafePath(const std::string& assetPath);
  /// SourceDir()/assetPath; empty when the path is not safe.
  static std::filesystem::path SourcePath(const std::string& assetPath);

  /// A sprite by manifest key; nullptr (and `error` set) when the key or the manifest is missing.
  static std::shared_ptr<const Sprite> LoadSprite(const std::string& key, std::string* error = nullptr);
  /// A WAV clip by asset path.
  static std::shared_ptr<const AudioClip> LoadClip(const std::string& path, std::string* error = nullptr);
  /// Puts a clip decoded elsewhere (beside the game, ahead of a scene) in the cache under `path`,
  /// unless one is there already: the next LoadClip of `path` finds it.
  static void AdoptClip(const std::string& path, std::shared_ptr<const AudioClip> clip);
  /// Puts an animation clip read elsewhere (beside the game, ahead of a scene) in the cache under
  /// `path`, unless one is there already.
  static void AdoptAnim(const std::string& path, std::shared_ptr<const AnimationClip> clip);
  /// An animation clip file. Problems inside the file are appended to `problems`; a missing file
  /// sets `error` only.
  static std::shared_ptr<const AnimationClip> LoadAnim(const std::string& path, std::string* error = nullptr,
                                                       SceneProblems* problems = nullptr);
  /// A prefab file, built once into a template. Problems inside the file (or the prefabs it uses)
  /// go to `problems`; a missing file or a cycle of prefabs sets `error` only.
  static std::shared_ptr<const Prefab> LoadPrefab(const std::string& path, std::string* error = nullptr,
                                                  SceneProblems* problems = nullptr);
  /// True when the prefab at `path` is in the cache (LoadPrefab returns it without building).
  static bool HasPrefab(const std::string& path);
  /// Puts a template built elsewhere (a few objects a frame, ahead of its first instance) in the
  /// cache under `path`, unless one is there already: the next LoadPrefab of `path` finds it.
  static void AdoptPrefab(const std::string& path, std::shared_ptr<const Prefab> prefab);
  /// The paths of the prefabs, sound clips and animation clips in the cache.
  static std::vector<std::string> CachedAssetFiles();
  /// Builds the template of the prefab file `file` (asset path `path`); null with at least one
  /// problem appended when the file is not a whole, valid prefab. Reading scene files is the
  /// scene layer's business: it fills this hook when it is linked in (assets never include it).
  using PrefabReader = std::function<std::shared_ptr<Prefab>(
      const std::filesystem::path& file, const std::string& path, SceneProblems& problems)>;
  static void SetPrefabReader(PrefabReader reader);
  /// The sprite manifest of the build folder (empty when it is missing or broken).
  static const SpriteManifest& Manifest();
  /// Problems met reading the manifest (empty when it loaded).
  static const SceneProblems& ManifestProblems();

  /// Drops every cached asset (assets already handed out stay alive with their holders).
  static void ClearCache();

  /// While a scope lives, the registered loaders report problems found inside asset files to
  /// `sink` and the site message of a failed load to `siteError`, instead of the log. Scopes nest.
  class ProblemScope {
   public:
    ProblemScope(SceneProblems* sink, std::string* siteError);
    ~ProblemScope();
    ProblemScope(const ProblemScope&) = delete;
    ProblemScope& operator=(const ProblemScope&) = delete;

   private:
    SceneProblems* prevSink_;
    std::string* prevError_;
  };
};

}  // namespace eng
