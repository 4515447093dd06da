/*
 * Turns asset paths and sprite keys into shared, read-only assets and remembers each successful
 * load. Audio clips, animation clips and prefabs take the same route: look in the cache, check the
 * path, find the source file, decode it, store the result. Sprites come instead from one manifest
 * that is read on first need. All of this works on a single process-wide state without a lock, so
 * calls from different threads must not overlap. Scene fields reach the same load functions
 * through loaders registered during static initialisation, which pass problems to the innermost
 * live scope or to the log.
 */
#include "engine/assets/AssetDatabase.h"

#include <cstdlib>
#include <map>
#include <optional>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/AnimationClipReader.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/SpriteManifest.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/data/JsonText.h"
#include "engine/data/NearestName.h"
#include "engine/render/Sprite.h"

namespace eng {
namespace {

// Caches are keyed by asset path alone, not by folder, which is why a change of folder has to
// empty them. An unset `sourceDir` or `buildDir` means the environment or built-in folder applies.
struct State {
  std::optional<std::filesystem::path> sourceDir, buildDir;
  std::optional<SpriteManifest> manifest;
  SceneProblems manifestProblems;
  std::map<std::string, std::shared_ptr<const AudioClip>> clips;
  std::map<std::string, std::shared_ptr<const AnimationClip>> anims;
  std::map<std::string, std::shared_ptr<const Prefab>> prefabs;
  std::vector<std::string> loadingPrefabs;  // the chain being built, to catch cycles
  SceneProblems* sink = nullptr;
  std::string* siteError = nullptr;
};

// Built on first use, so static initialisers in other source files can call in whatever order they
// run.
State& S() {
  static State s;
  return s;
}

// A variable that is set but empty counts as unset and gives the built-in folder.
std::filesystem::path FromEnv(const char* var, const char* builtIn) {
  const char* v = std::getenv(var);
  return std::filesystem::path(v && *v ? v : builtIn);
}

void SetError(std::string* error, const std::string& message) {
  if (error) *error = message;
}

/// The source file of an asset path; empty (and `error` set) when the path is unsafe or no file is there.
std::filesystem::path ExistingSourceFile(const std::string& path, std::string* error) {
  if (!AssetDatabase::IsSafePath(path)) {
    SetError(error, "not a relative asset path");
    return {};
  }
  auto file = AssetDatabase::SourcePath(path);
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing, so it ends up as
  // "no such file". A directory is refused too.
  if (!std::filesystem::is_regular_file(file, ec)) {
    SetError(error, "no such file");
    return {};
  }
  return file;
}

// A loader registered for scene fields: inside a ProblemScope problems go to the scope, else to the log.
template <class Fn>
AssetLoaders::Loader Registered(Fn fn) {
  // The wrapper collects into locals first and hands them on after the load, so an outer load's
  // message is written after those of loads nested in it. A success writes an empty string to
  // `siteError`, clearing an earlier message.
  return [fn](const std::string& path) -> std::shared_ptr<const void> {
    std::string error;
    SceneProblems problems;
    auto asset = fn(path, &error, &problems);
    State& s = S();
    if (s.sink) s.sink->insert(s.sink->end(), problems.begin(), problems.end());
    if (s.siteError) *s.siteError = error;
    // Logging depends on the sink alone: a scope with a null sink still logs failures, even if it
    // has a `siteError`.
    if (!asset && !s.sink) {
      for (const auto& p : problems) Log::Error(p.ToString());
      if (problems.empty()) Log::Error("cannot load '" + path + "': " + error);
    }
    return asset;
  };
}

/// The scene layer's prefab reader (kept apart from the cache state: a reset does not drop it).
AssetDatabase::PrefabReader& Reader() {
  static AssetDatabase::PrefabReader reader;
  return reader;
}

const bool g_registered = [] {
  // Sprites and audio clips fail with a single message, so their wrappers ignore the problem list.
  AssetLoaders::Set("sprite", Registered([](const std::string& p, std::string* e, SceneProblems*) {
                      return AssetDatabase::LoadSprite(p, e);
                    }));
  AssetLoaders::Set("clip", Registered([](const std::string& p, std::string* e, SceneProblems*) {
                      return AssetDatabase::LoadClip(p, e);
                    }));
  AssetLoaders::Set("anim", Registered([](const std::string& p, std::string* e, SceneProblems* pr) {
                      return AssetDatabase::LoadAnim(p, e, pr);
                    }));
  AssetLoaders::Set("prefab", Registered([](const std::string& p, std::string* e, SceneProblems* pr) {
                      return AssetDatabase::LoadPrefab(p, e, pr);
                    }));
  return true;
}();

}  // namespace

std::filesystem::path AssetDatabase::SourceDir() {
  (void)g_registered;
  return S().sourceDir ? *S().sourceDir : FromEnv("PLAYHOUSE_ASSET_SOURCE_DIR", PLAYHOUSE_ASSET_SOURCE_DIR);
}

std::filesystem::path AssetDatabase::BuildDir() {
  return S().buildDir ? *S().buildDir : FromEnv("PLAYHOUSE_ASSET_BUILD_DIR", PLAYHOUSE_ASSET_BUILD_DIR);
}

void AssetDatabase::SetSourceDir(const std::filesystem::path& dir) {
  S().sourceDir = dir;
  ClearCache();
}

void AssetDatabase::SetBuildDir(const std::filesystem::path& dir) {
  S().buildDir = dir;
  ClearCache();
}

void AssetDatabase::ResetDirs() {
  S().sourceDir.reset();
  S().buildDir.reset();
  ClearCache();
}

// Keeps the folder overrides, the prefab reader, the active scope and the chain of prefabs being
// built. A reference obtained from Manifest() is dead after this call, so fetch it again.
void AssetDatabase::ClearCache() {
  State& s = S();
  s.manifest.reset();
  s.manifestProblems.clear();
  s.clips.clear();
  s.anims.clear();
  s.prefabs.clear();
}

bool AssetDatabase::IsSafePath(const std::string& assetPath) {
  if (assetPath.empty() || assetPath.size() > 512) return false;
  // A colon is refused anywhere, which covers drive prefixes such as "C:". This matters because
  // joining an absolute path to the source folder would replace that folder.
  if (assetPath[0] == '/' || assetPath.find('\\') != std::string::npos ||
      assetPath.find(':') != std::string::npos)
    return false;
  // Without the unsigned cast, UTF-8 bytes above 0x7F would be negative where char is signed, and
  // would be refused as control characters.
  for (char c : assetPath)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  size_t pos = 0;
  // The bound includes size() so that a trailing slash is caught: for "art/", `pos` becomes 4, the
  // last part is empty and the path is refused. "a//b" fails the same way on its middle part.
  while (pos <= assetPath.size()) {
    size_t slash = assetPath.find('/', pos);
    std::string part = assetPath.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  return true;
}

std::filesystem::path AssetDatabase::SourcePath(const std::string& assetPath) {
  if (!IsSafePath(assetPath)) return {};
  return SourceDir() / assetPath;
}

const SpriteManifest& AssetDatabase::Manifest() {
  State& s = S();
  if (!s.manifest) {
    // Filled before reading, so a missing or broken file leaves an empty manifest that is not read
    // again until the cache is cleared.
    s.manifest.emplace();
    nlohmann::json doc;
    auto path = BuildDir() / "sprites.json";
    if (JsonText::ReadFile(path, path.string(), doc, s.manifestProblems))
      s.manifest->Parse(doc, path.string(), s.manifestProblems);
  }
  return *s.manifest;
}

const SceneProblems& AssetDatabase::ManifestProblems() {
  Manifest();
  return S().manifestProblems;
}

std::shared_ptr<const Sprite> AssetDatabase::LoadSprite(const std::string& key, std::string* error) {
  const SpriteManifest& m = Manifest();
  if (auto s = m.Find(key)) return s;
  // An empty manifest with problems means that the file itself failed, so its first problem is
  // more useful than a suggestion for the key.
  if (m.size() == 0 && !ManifestProblems().empty()) {
    SetError(error, "the sprite manifest is unusable (" + ManifestProblems().front().ToString() + ")");
  } else {
    SetError(error, "no sprite with this key in the manifest" + DidYouMean(key, m.Keys()));
  }
  return nullptr;
}

void AssetDatabase::AdoptClip(const std::string& path, std::shared_ptr<const AudioClip> clip) {
  // try_emplace keeps an entry that is already there, so holders and later loads go on sharing one
  // clip.
  if (clip) S().clips.try_emplace(path, std::move(clip));
}

std::shared_ptr<const AudioClip> AssetDatabase::LoadClip(const std::string& path, std::string* error) {
  State& s = S();
  // A hit returns before the disk is touched, so an adopted clip needs no source file.
  if (auto it = s.clips.find(path); it != s.clips.end()) return it->second;
  auto file = ExistingSourceFile(path, error);
  if (file.empty()) return nullptr;
  std::string why;
  auto clip = AudioClip::LoadWav(file.string(), &why);
  if (!clip) {
    SetError(error, why);
    return nullptr;
  }
  // Only successes are stored; a failed path is tried afresh on the next call.
  s.clips[path] = clip;
  return clip;
}

void AssetDatabase::AdoptAnim(const std::string& path, std::shared_ptr<const AnimationClip> clip) {
  if (clip) S().anims.try_emplace(path, std::move(clip));
}

std::shared_ptr<const AnimationClip> AssetDatabase::LoadAnim(const std::string& path, std::string* error,
                                                             SceneProblems* problems) {
  State& s = S();
  if (auto it = s.anims.find(path); it != s.anims.end()) return it->second;
  auto file = ExistingSourceFile(path, error);
  if (file.empty()) return nullptr;
  SceneProblems found;
  nlohmann::json doc;
  std::shared_ptr<const AnimationClip> clip;
  // Problems gather in a local list first, because the error message needs the first one even when
  // the caller passed no list.
  if (JsonText::ReadFile(file, path, doc, found)) clip = AnimationClipReader::Read(doc, path, found);
  if (!clip) {
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
    SetError(error, found.empty() ? "unreadable clip" : found.front().message);
    return nullptr;
  }
  s.anims[path] = clip;
  return clip;
}

bool AssetDatabase::HasPrefab(const std::string& path) { return S().prefabs.count(path) > 0; }

void AssetDatabase::AdoptPrefab(const std::string& path, std::shared_ptr<const Prefab> prefab) {
  // A template without a root is ignored, so a cached prefab from here has a tree to copy.
  if (prefab && prefab->root) S().prefabs.try_emplace(path, std::move(prefab));
}

// Grouped as prefabs, sounds, then animations, each group sorted by path. Sprites are left out.
std::vector<std::string> AssetDatabase::CachedAssetFiles() {
  std::vector<std::string> out;
  for (const auto& [path, _] : S().prefabs) out.push_back(path);
  for (const auto& [path, _] : S().clips) out.push_back(path);
  for (const auto& [path, _] : S().anims) out.push_back(path);
  return out;
}

std::shared_ptr<const Prefab> AssetDatabase::LoadPrefab(const std::string& path, std::string* error,
                                                        SceneProblems* problems) {
  State& s = S();
  if (auto it = s.prefabs.find(path); it != s.prefabs.end()) return it->second;
  auto file = ExistingSourceFile(path, error);
  if (file.empty()) return nullptr;
  // The path is already being built further up the call stack, so building it again would never
  // end. With the chain [x, a, b] and a request for a, the message reads "a -> b -> a"; x is left
  // out because it only leads into the cycle.
  for (size_t i = 0; i < s.loadingPrefabs.size(); ++i) {
    if (s.loadingPrefabs[i] != path) continue;
    std::string chain;
    for (size_t k = i; k < s.loadingPrefabs.size(); ++k) chain += s.loadingPrefabs[k] + " -> ";
    SetError(error, "prefab cycle: " + chain + path);
    return nullptr;
  }
  // Must be pushed before the reader runs, since a prefab used inside this one comes back through
  // LoadPrefab, and popped afterwards so that siblings may use the same prefab.
  s.loadingPrefabs.push_back(path);
  SceneProblems found;
  std::shared_ptr<Prefab> prefab;
  if (const PrefabReader& reader = Reader()) {
    prefab = reader(file, path, found);
  } else {
    found.push_back({path, "", "", "no prefab reader is linked into this program"});
  }
  s.loadingPrefabs.pop_back();
  if (!prefab) {
    // Guarantees an entry for the front() call below when the reader returned null without giving
    // a reason.
    if (found.empty()) found.push_back({path, "", "", "unreadable prefab"});
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
    SetError(error, found.front().message);
    return nullptr;
  }
  s.prefabs[path] = prefab;
  return prefab;
}

void AssetDatabase::SetPrefabReader(PrefabReader reader) { Reader() = std::move(reader); }

// Saves the previous targets in the scope itself, so scopes must end in the reverse order of their
// creation, and both targets must outlive the scope.
AssetDatabase::ProblemScope::ProblemScope(SceneProblems* sink, std::string* siteError)
    : prevSink_(S().sink), prevError_(S().siteError) {
  S().sink = sink;
  S().siteError = siteError;
}

AssetDatabase::ProblemScope::~ProblemScope() {
  S().sink = prevSink_;
  S().siteError = prevError_;
}

}  // namespace eng
