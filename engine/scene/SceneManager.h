#pragma once
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "engine/core/WorkerThread.h"
#include "engine/core/World.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuild.h"

namespace eng {

class World;
struct AudioClip;
struct AnimationClip;
class SceneBuilder;
class SceneRuleRun;

/// Loads scenes: a build list maps indices to scene files (asset paths such as
/// "scenes/0.MainMenu.json"; a scene's name is its file name without ".json") or to the names of
/// scenes built by registered functions. A load requested during a frame happens at the end of
/// that frame. An asynchronous load makes the scene ready over the ends of the frames that follow,
/// a little each time, while the current scene plays on: the file is read and parsed beside the
/// game (taken up four frame ends after the request), its objects are built detached a few roots a
/// frame, the scene's rules run a few objects a frame; then the finished scene replaces the old one
/// in one step, at once or when allowSceneActivation is set. The file is read by one thread that
/// stays for the manager's life, and what it read is let go of there too. Every slice is a count of objects,
/// not a time, so a replay's scene changes on the same frame on any machine. Until it replaces
/// the old scene a staged scene is only detached objects: nothing of it wakes, starts, updates,
/// hears a touch or plays a sound. A scene file is built completely, detached, before the old
/// scene goes: a file with any problem is refused with one log error and the current scene stays.
/// Objects kept by DontDestroyOnLoad survive every load.
/// One live instance at a time, reached below the top-level engine through Current().
class SceneManager : public CurrentSlot<SceneManager> {
 public:
  using Builder = std::function<void(World&)>;

  explicit SceneManager(World& world);
  ~SceneManager();

  /// Replaces the build list. Entries ending in ".json" are scene files; others name builders.
  void SetBuildList(std::vector<std::string> entries);
  const std::vector<std::string>& buildList() const { return buildList_; }
  int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
  /// Registers a scene built by code under `name` (usable by name, or from the build list).
  void RegisterBuilder(const std::string& name, Builder builder);
  /// A builder may also take the owner's own world type (a class derived from World, such as the
  /// top-level engine, which the scene layer does not know); it is handed the same world, and a
  /// world of another type builds nothing and says so.
  template <class F>
  requires(!std::is_convertible_v<F, Builder>) void RegisterBuilder(const std::string& name, F builder) {
    using Arg = typename BuilderArg<decltype(&F::operator())>::type;
    static_assert(std::is_base_of_v<World, Arg>,
                  "a scene builder takes the world (or a class derived from it)");
    RegisterBuilder(name, Builder([name, builder = std::move(builder)](World& world) mutable {
                      if (auto* own = dynamic_cast<Arg*>(&world)) {
                        builder(*own);
                      } else {
                        WrongWorld(name);
                      }
                    }));
  }
  /// Build index of a scene name, -1 when it is not in the list.
  int BuildIndexOf(const std::string& name) const;

  /// Requests a load at the end of the frame; an unknown scene is refused with a log error.
  /// A later request in the same frame replaces an earlier one.
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  /// Starts an asynchronous load; the operation reports progress and completion (never null).
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  /// Loads at once (start-up, tools, tests; not from inside a frame). False when refused.
  bool LoadSceneNow(const std::string& name);
  bool LoadSceneNow(int buildIndex);

  /// The scene loaded last (invalid before the first load).
  const Scene& GetActiveScene() const { return active_; }
  /// Problems of the last refused load (for a visible message), empty after a good load.
  const SceneProblems& lastProblems() const { return lastProblems_; }
  /// Raised after a scene replaced the old one (its objects are awake and enabled).
  Event<Scene> sceneLoaded;
  /// Raised when the old scene is gone (its objects destroyed) and before the new one's objects
  /// are made: the scene about to come. Whatever a scene left behind is given back here, so the
  /// new scene's objects wake up in a clean process.
  Event<Scene> sceneLeaving;

  /// End of frame: advances a requested or asynchronous load.
  void ProcessPendingLoad();

  /// The asynchronous load under way, when it is ready and held (allowSceneActivation false):
  /// its build (roots detached, not in the scene), for a look at what it will show. Null when no
  /// load is held ready, and for a scene built by code.
  const SceneBuild* heldReady() const;
  /// The pictures (texture paths) the asynchronous load under way names, known once its file has
  /// been read (before its objects are built): what a loading screen asks to have decoded early.
  /// Empty before, and when no load is under way.
  const std::vector<std::string>& picturesAhead() const;
  /// Drops the asynchronous load under way, if any (its operation ends failed; the current scene
  /// stays). Whatever was built for it goes; nothing of it ever ran.
  void CancelPendingLoad();

  /// Objects built per frame end by an asynchronous load, and objects its rules check per frame
  /// end: a kitchen takes 35-45 frames (under a second, while a curtain closes or a loading
  /// screen plays), a few tenths of a millisecond each.
  static constexpr size_t kBuildObjectsPerFrame = 16;
  static constexpr size_t kCheckObjectsPerFrame = 60;
  /// Frame ends between the request and taking up the parsed file (read beside the game meanwhile).
  static constexpr int kReadFrames = 4;

 private:
  template <class M>
  struct BuilderArg;
  template <class R, class C, class A>
  struct BuilderArg<R (C::*)(A&) const> {
    using type = A;
  };
  template <class R, class C, class A>
  struct BuilderArg<R (C::*)(A&)> {
    using type = A;
  };
  static void WrongWorld(const std::string& name);
  struct Target {
    Scene scene;
    bool isFile = false;
  };
  /// A scene file read and parsed (beside the game, in an asynchronous load), with what it names
  /// that can be made ready without the game: the prefab files it names (and they name) parsed,
  /// the sounds decoded, the animation clips read.
  struct ReadFile {
    bool ok = false;
    nlohmann::json doc;
    SceneProblems problems;
    std::vector<std::pair<std::string, nlohmann::json>> prefabs;
    std::vector<std::pair<std::string, std::shared_ptr<const AudioClip>>> clips;
    std::vector<std::pair<std::string, std::shared_ptr<const AnimationClip>>> anims;
    /// Sprite keys ("art/...") the file and those prefabs name.
    std::vector<std::string> sprites;
  };
  struct Pending {
    // Declared here, defaulted in the source: clang asks whether an optional's value can be made
    // while this class is still being defined, before the members' initialisers count.
    Pending();
    Target target;
    std::shared_ptr<AsyncOperation> op;  // null for a plain LoadScene
    int stage = 0;
    int waited = 0;
    std::optional<nlohmann::json> doc;
    std::optional<SceneBuild> build;
    std::future<ReadFile> reading;
    std::shared_ptr<SceneBuilder> builder;
    std::shared_ptr<SceneRuleRun> rules;
    SceneProblems ruled;
    std::vector<std::string> pictures;
  };
  /// `known`: prefabs, sounds and animation clips already in the cache, not read again.
  static ReadFile Read(const std::string& path, const std::filesystem::path& sourceDir, bool ahead,
                       std::set<std::string> known);
  /// The warnings of a whole build (sounds left out; what the rules found).
  void WarnAbout(const Pending& p, const SceneProblems& ruled);

  std::optional<Target> Resolve(const std::string& name) const;
  std::optional<Target> Resolve(int buildIndex) const;
  void Request(std::optional<Target> target, std::shared_ptr<AsyncOperation> op, const std::string& asked);
  void Supersede();
  /// Reads and builds; false (with lastProblems_ and a log error) when refused.
  bool BuildNow(Pending& p);
  void Activate(Pending& p);
  void Refuse(const Target& t, SceneProblems problems);
  /// Lets go of what an asynchronous load read (the parsed documents) on the thread that read
  /// it, not in a frame.
  void LetGoOfReading(Pending& p);

  World& world_;
  std::vector<std::string> buildList_;
  std::map<std::string, Builder> builders_;
  std::optional<Pending> pending_;
  Scene active_;
  SceneProblems lastProblems_;
  /// Broken sounds and clips already reported in this run (by their problem text).
  std::set<std::string> reportedDegraded_;
  /// Reads scene files beside the game, and lets go of them there (last: its jobs end first).
  WorkerThread reader_;
};

}  // namespace eng
