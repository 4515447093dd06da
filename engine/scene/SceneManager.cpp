#include "engine/scene/SceneManager.h"

#include <utility>

#include "engine/assets/AnimationClipReader.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/JsonText.h"
#include "engine/data/NearestName.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneRules.h"

namespace eng {
namespace {

bool IsFileEntry(const std::string& e) { return e.size() > 5 && e.compare(e.size() - 5, 5, ".json") == 0; }

// "scenes/2.Exterior.json" loses its last five characters and everything up to the last slash,
// giving "2.Exterior"; a builder entry is returned whole, slashes included.
std::string EntryName(const std::string& e) {
  if (!IsFileEntry(e)) return e;
  std::string stem = e.substr(0, e.size() - 5);
  size_t slash = stem.rfind('/');
  return slash == std::string::npos ? stem : stem.substr(slash + 1);
}

}  // namespace

SceneManager::SceneManager(World& world) : world_(world) {}

SceneManager::~SceneManager() {
  if (pending_) LetGoOfReading(*pending_);
}

void SceneManager::LetGoOfReading(Pending& p) {
  // Freed here, the kitchen's document alone took 0.4-0.75 ms of a frame (every node allocated
  // by the reader thread, from its own heap); the reader lets go of it in a moment.
  if (p.builder) {
    for (nlohmann::json& doc : p.builder->TakeDocuments()) reader_.Dispose(std::move(doc));
    p.builder.reset();
  }
  if (p.doc) {
    reader_.Dispose(std::move(*p.doc));
    p.doc.reset();
  }
  for (nlohmann::json& doc : SceneLoader::TakeOffered()) reader_.Dispose(std::move(doc));
}

void SceneManager::SetBuildList(std::vector<std::string> entries) { buildList_ = std::move(entries); }

void SceneManager::WrongWorld(const std::string& name) {
  Log::Error("scene '" + name + "' was not built: its builder takes a different kind of world");
}

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
  builders_[name] = std::move(builder);
}

// The first match wins, so of two files with the same stem in different folders only the earlier
// one can be reached by name.
int SceneManager::BuildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (EntryName(buildList_[i]) == name) return int(i);
  return -1;
}

// A builder entry resolves only once its builder is registered. A file entry resolves without
// touching the disk, so a missing file shows up later, in BuildNow or stage 0.
std::optional<SceneManager::Target> SceneManager::Resolve(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= int(buildList_.size())) return std::nullopt;
  const std::string& e = buildList_[size_t(buildIndex)];
  Target t;
  t.scene = {EntryName(e), buildIndex, IsFileEntry(e) ? e : ""};
  t.isFile = IsFileEntry(e);
  if (!t.isFile && !builders_.count(e)) return std::nullopt;
  return t;
}

// The build list is searched before the builders, so a listed file hides a builder of the same
// name. A builder outside the list gets index -1.
std::optional<SceneManager::Target> SceneManager::Resolve(const std::string& name) const {
  int index = BuildIndexOf(name);
  if (index >= 0) return Resolve(index);
  if (builders_.count(name)) return Target{{name, -1, ""}, false};
  return std::nullopt;
}

void SceneManager::Supersede() {
  if (pending_ && pending_->op) LetGoOfReading(*pending_);
  if (pending_ && pending_->op) {
    pending_->op->done_ = true;
    pending_->op->failed_ = true;
  }
  pending_.reset();
}

SceneManager::Pending::Pending() = default;

void SceneManager::Request(std::optional<Target> target, std::shared_ptr<AsyncOperation> op,
                           const std::string& asked) {
  if (!target) {
    std::vector<std::string> names;
    for (const auto& e : buildList_) names.push_back(EntryName(e));
    for (const auto& [n, _] : builders_) names.push_back(n);
    Log::Error("LoadScene: no scene '" + asked + "' in the build list" + DidYouMean(asked, names));
    if (op) {
      op->done_ = true;
      op->failed_ = true;
      op->refused_ = true;
    }
    return;
  }
  Supersede();
  pending_.emplace();
  pending_->target = *target;
  pending_->op = std::move(op);
}

void SceneManager::CancelPendingLoad() {
  if (pending_ && pending_->op) Supersede();
}

const std::vector<std::string>& SceneManager::picturesAhead() const {
  static const std::vector<std::string> none;
  return pending_ && pending_->op ? pending_->pictures : none;
}

const SceneBuild* SceneManager::heldReady() const {
  if (!pending_ || !pending_->op || pending_->stage < 4 || !pending_->build) return nullptr;
  return &*pending_->build;
}

namespace {
bool EndsWith(const std::string& s, const char* end) {
  const size_t n = std::char_traits<char>::length(end);
  return s.size() > n && s.compare(s.size() - n, n, end) == 0;
}
/// Every string of a document (asset paths among them).
void Strings(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_string()) {
    out.push_back(j.get<std::string>());
  } else if (j.is_structured()) {
    for (const auto& v : j) Strings(v, out);
  }
}
/// True when an animation clip document has a track of sprites (or is not a plain clip).
bool ChangesSprites(const nlohmann::json& clip) {
  if (!clip.is_object()) return true;
  auto tracks = clip.find("tracks");
  if (tracks == clip.end()) return false;
  if (!tracks->is_array()) return true;
  for (const auto& t : *tracks) {
    if (!t.is_object()) return true;
    auto property = t.find("property");
    if (property != t.end() &&
        (!property->is_string() || property->get_ref<const std::string&>() == "sprite"))
      return true;
  }
  return false;
}
}  // namespace

SceneManager::ReadFile SceneManager::Read(const std::string& path, const std::filesystem::path& sourceDir,
                                          bool ahead, std::set<std::string> known) {
  // Beside the game: nothing here touches the engine (no log, no cache); what the file names is
  // found by its text and handed over when the load takes the file up.
  ReadFile r;
  if (!AssetDatabase::IsSafePath(path)) {
    r.problems.push_back({path, "", "", "not a relative asset path"});
    return r;
  }
  r.ok = JsonText::ReadFile(sourceDir / path, path, r.doc, r.problems);
  if (!r.ok || !ahead) return r;
  std::vector<std::string> names;
  Strings(r.doc, names);
  std::set<std::string>& seen = known;  // (a cached prefab's own names were read with it)
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string name = names[i];
    if (name.rfind("art/", 0) == 0) {
      r.sprites.push_back(name);  // (listed even if met before: a cheap, unique-made list)
      continue;
    }
    if (!seen.insert(name).second || !AssetDatabase::IsSafePath(name)) continue;
    if (EndsWith(name, ".wav")) {
      if (auto clip = AudioClip::LoadWav((sourceDir / name).string()))
        r.clips.emplace_back(name, std::move(clip));
    } else if (name.rfind("anims/", 0) == 0 && EndsWith(name, ".json")) {
      // (a broken clip is read again, and reported, by the build; so is one that changes
      // sprites: its keys are looked up in the sprite cache, which is the game's alone)
      nlohmann::json doc;
      SceneProblems ignored;
      if (!JsonText::ReadFile(sourceDir / name, name, doc, ignored) || ChangesSprites(doc)) continue;
      if (auto clip = AnimationClipReader::Read(doc, name, ignored))
        r.anims.emplace_back(name, std::move(clip));
    } else if (name.rfind("prefabs/", 0) == 0 && EndsWith(name, ".json")) {
      nlohmann::json doc;
      SceneProblems ignored;  // a broken prefab is read again, and reported, by the build
      if (!JsonText::ReadFile(sourceDir / name, name, doc, ignored)) continue;
      Strings(doc, names);  // what the prefab names in turn
      r.prefabs.emplace_back(name, std::move(doc));
    }
  }
  return r;
}

void SceneManager::LoadScene(const std::string& name) { Request(Resolve(name), nullptr, name); }
void SceneManager::LoadScene(int buildIndex) {
  Request(Resolve(buildIndex), nullptr, "#" + std::to_string(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  Request(Resolve(name), op, name);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  Request(Resolve(buildIndex), op, "#" + std::to_string(buildIndex));
  return op;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  LoadScene(name);
  if (!pending_) return false;
  // The request leaves pending_ before anything runs, so a load requested by a builder or a
  // sceneLoaded listener stays queued for the next ProcessPendingLoad.
  Pending p = std::move(*pending_);
  pending_.reset();
  if (!BuildNow(p)) return false;
  Activate(p);
  return true;
}

bool SceneManager::LoadSceneNow(int buildIndex) {
  auto t = Resolve(buildIndex);
  if (!t) return LoadSceneNow("#" + std::to_string(buildIndex));
  return LoadSceneNow(t->scene.name);
}

// Only the first problem is logged, with a count of the rest: three problems end in "(and 2 more;
// run scenecheck)". The full list is kept in lastProblems_.
void SceneManager::Refuse(const Target& t, SceneProblems problems) {
  std::string line = "scene '" + t.scene.name + "' refused: ";
  line += problems.empty() ? "unknown problem" : problems.front().ToString();
  if (problems.size() > 1) line += " (and " + std::to_string(problems.size() - 1) + " more; run scenecheck)";
  Log::Error(line);
  lastProblems_ = std::move(problems);
}

bool SceneManager::BuildNow(Pending& p) {
  if (!p.target.isFile) return true;
  if (!p.build) {
    if (!p.doc) {
      SceneProblems problems;
      nlohmann::json doc;
      const std::string& path = p.target.scene.path;
      bool read = AssetDatabase::IsSafePath(path)
                      ? JsonText::ReadFile(AssetDatabase::SourcePath(path), path, doc, problems)
                      : (problems.push_back({path, "", "", "not a relative asset path"}), false);
      if (!read) {
        Refuse(p.target, std::move(problems));
        return false;
      }
      p.doc = std::move(doc);
    }
    p.build = SceneLoader::BuildJson(*p.doc, p.target.scene.path);
    p.doc.reset();
  }
  if (!p.build->ok()) {
    Refuse(p.target, p.build->problems);
    return false;
  }
  if (p.build->isPrefab) {
    Refuse(p.target,
           {{p.target.scene.path, "", "", "this is a prefab file, not a scene {\"objects\": [...]}"}});
    return false;
  }
  SceneProblems ruled;
  SceneRules::Check(*p.build, ruled);
  WarnAbout(p, ruled);
  return true;
}

void SceneManager::WarnAbout(const Pending& p, const SceneProblems& ruled) {
  // A sound or clip that did not load is left out (silence, the first frame): one line for each
  // broken asset, once a run, at its first use, however many objects use it.
  std::map<std::string, int> uses;
  for (const auto& d : p.build->degraded) ++uses[d.message];
  for (const auto& d : p.build->degraded) {
    if (!reportedDegraded_.insert(d.message).second) continue;
    const int more = uses[d.message] - 1;
    Log::Warning("scene '" + p.target.scene.name + "' plays without it: " + d.ToString() +
                 (more > 0 ? " (and " + std::to_string(more) + " more uses in this scene)" : std::string()));
  }
  // The scene is whole and loads; what the rules find is for the designer, not a reason to refuse.
  for (const auto& problem : ruled)
    Log::Warning("scene '" + p.target.scene.name + "': " + problem.ToString());
}

void SceneManager::Activate(Pending& p) {
  world_.ClearScene();
  sceneLeaving.Invoke(p.target.scene);
  if (p.target.isFile) {
    for (auto& root : p.build->roots) world_.Adopt(std::move(root));
  } else if (auto it = builders_.find(p.target.scene.name); it != builders_.end()) {
    it->second(world_);
  } else if (p.target.scene.buildIndex >= 0) {
    builders_.at(buildList_[size_t(p.target.scene.buildIndex)])(world_);
  }
  active_ = p.target.scene;
  lastProblems_.clear();
  if (p.op) {
    p.op->progress_ = 1;
    p.op->done_ = true;
  }
  sceneLoaded.Invoke(active_);
}

void SceneManager::ProcessPendingLoad() {
  if (!pending_) return;
  Pending& p = *pending_;
  auto finishFailed = [&] {
    if (p.op) {
      p.op->done_ = true;
      p.op->failed_ = true;
      p.op->refused_ = true;
    }
    pending_.reset();
  };
  if (!p.op) {  // a plain request: all at once, at this frame's end
    Pending now = std::move(p);
    pending_.reset();
    if (BuildNow(now)) Activate(now);
    return;
  }
  switch (p.stage) {
    case 0:  // the file is read and parsed beside the game
      p.op->progress_ = 0.1f;
      p.stage = 1;
      if (!p.target.isFile) {
        p.stage = 4;  // a scene built by code is made when it replaces the old one
        p.op->progress_ = 0.9f;
        return;
      }
#ifdef __EMSCRIPTEN__
      {  // a page has no threads to start: it reads here
        std::promise<ReadFile> now;
        now.set_value(Read(p.target.scene.path, AssetDatabase::SourceDir(), false, {}));
        p.reading = now.get_future();
      }
#else
      {
        const std::vector<std::string> cached = AssetDatabase::CachedAssetFiles();
        p.reading = reader_.Run([path = p.target.scene.path, dir = AssetDatabase::SourceDir(),
                                 known = std::set<std::string>(cached.begin(), cached.end())]() mutable {
          return Read(path, dir, true, std::move(known));
        });
      }
#endif
      return;
    case 1: {  // taken up a fixed number of frames after the request (waited for if not done)
      if (++p.waited < kReadFrames) return;
      ReadFile read = p.reading.get();
      if (!read.ok) {
        Refuse(p.target, std::move(read.problems));
        return finishFailed();
      }
      p.doc = std::move(read.doc);
      for (auto& [name, clip] : read.clips) AssetDatabase::AdoptClip(name, std::move(clip));
      for (auto& [name, clip] : read.anims) AssetDatabase::AdoptAnim(name, std::move(clip));
      for (auto& [name, doc] : read.prefabs) SceneLoader::OfferParsed(name, std::move(doc));
      {
        std::set<std::string> keys(read.sprites.begin(), read.sprites.end());
        for (const std::string& key : keys)
          if (auto sprite = AssetDatabase::LoadSprite(key); sprite && !sprite->texture.empty())
            p.pictures.push_back(sprite->texture);
      }
      p.builder = std::make_shared<SceneBuilder>(*p.doc, p.target.scene.path);
      p.op->progress_ = 0.3f;
      p.stage = 2;
      [[fallthrough]];
    }
    case 2: {  // the objects, detached, a few roots a frame
      if (!p.builder->Step(kBuildObjectsPerFrame)) return;
      p.build = p.builder->Take();
      LetGoOfReading(p);
      if (!p.build->ok()) {
        Refuse(p.target, p.build->problems);
        return finishFailed();
      }
      if (p.build->isPrefab) {
        Refuse(p.target,
               {{p.target.scene.path, "", "", "this is a prefab file, not a scene {\"objects\": [...]}"}});
        return finishFailed();
      }
      p.rules = std::make_shared<SceneRuleRun>(*p.build, p.ruled);
      p.op->progress_ = 0.6f;
      p.stage = 3;
      return;
    }
    case 3:  // the scene's rules, a few objects a frame
      if (!p.rules->Step(kCheckObjectsPerFrame)) return;
      p.rules.reset();
      WarnAbout(p, p.ruled);
      p.op->progress_ = 0.9f;
      p.stage = 4;
      [[fallthrough]];
    default: {  // replace the scene
      if (!p.op->allowSceneActivation) return;
      Pending now = std::move(p);
      pending_.reset();
      Activate(now);
      return;
    }
  }
}

}  // namespace eng
