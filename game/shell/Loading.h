#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIImage.h"

namespace eng {
class AsyncOperation;
class SceneManager;
}

namespace game {

/// The scene change through the loading screen. The static part (LoadingScene and the process-wide
/// counters) is what every scene button, the menu and the doors call; the component is the screen
/// of the scene named "Loading". In the ad-supported build it shows the banner, fills its bar in
/// five seconds (reporting the ads event at 40 %), shows an interstitial two seconds in on every
/// visit but the first of the process, and at the full bar loads SceneToLoad. In the family build
/// (no ads, the default) it shows no banner, no ad notice and no ad: it takes only as long as the
/// next scene needs (its pictures, kSecondsPerPicture each), at least the curtain's opening and
/// closing and at most kFamilyMostSeconds; the bar fills while the curtain is open, then the
/// curtain closes and the next scene comes. A target whose scene file is not shipped yet
/// falls to the next shipped play scene of the build list, with one debug line.
/// The next scene is made ready while the screen shows (SceneManager::LoadSceneAsync, held): read,
/// built and checked a little each frame, its pictures then decoded ahead; the hand-over swaps the
/// finished scene in, in one step. A next scene that is refused (a broken file: the scene manager
/// says why in one line) turns the screen toward the menu; so does the back key, which drops the
/// scene being made ready.
class Loading : public eng::Behaviour {
  ENG_COMPONENT(Loading)
 public:
  /// Name of the intermediate scene every change through LoadingScene passes.
  static constexpr const char* kSceneName = "Loading";

  eng::Ref<eng::SceneObject> LoadingText;    // shown without a network
  eng::Ref<eng::SceneObject> LoadingAdText;  // shown with a network
  /// Loading screens shown in this process (only grows).
  static inline int IsCount = 0;
  eng::Ref<eng::SceneObject> Adiscoming;  // notice around the interstitial
  /// Build index to load when the bar is full; survives scene loads.
  static inline int SceneToLoad = 0;
  /// The ads analytics event of this visit has been reported.
  static inline bool AdsDisplayed = false;
  bool isLoading = false;
  eng::Ref<eng::UIImage> Bar;

  /// The bar fills by this much per second of game time (empty to full in five seconds).
  static constexpr float kFillPerSecond = 0.2f;
  /// The family build: the longest a visit of the loading screen lasts, and the time one picture
  /// of the next scene is given to decode ahead (a 1080p scene picture decodes in a few ms; the
  /// allowance keeps a wide room's first frame from waiting).
  static constexpr float kFamilyMostSeconds = 1.5f;
  static constexpr float kSecondsPerPicture = 0.02f;
  /// Seconds the bar takes to fill in this visit.
  float fillSeconds() const { return fillSeconds_; }
  /// The family build's fill time for a next scene of `pictures` pictures (the curtain of the
  /// loading scene gives its opening and closing times).
  static float FamilyFillSeconds(size_t pictures);

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Remembers `sceneNumber` and loads the "Loading" scene, replacing the current one. While no
  /// "Loading" scene is shipped, loads build index `sceneNumber` directly and logs that it did.
  static void LoadingScene(int sceneNumber);

  /// A scene change without the loading screen (a house door, the back key), in two halves: Stage
  /// starts making the scene named `name` ready at once, held (the load, never null); ArrivalDue
  /// is what the change then waits for, checked once a frame (a named eng::Until, awaited): `seconds`
  /// of game time gone by (the curtain closes meanwhile), the scene ready, its pictures asked for
  /// as soon as they are known and given kPictureSeconds at least. True at once when the load
  /// ended otherwise (refused: the scene manager said why; or replaced by another). Then the
  /// caller sets the load's allowSceneActivation and the scene comes at the frame's end.
  static std::shared_ptr<eng::AsyncOperation> StageDirect(const std::string& name);
  static std::function<bool()> ArrivalDue(std::shared_ptr<eng::AsyncOperation> op, float seconds);
  /// For a change whose load ended without it (ArrivalDue true at once): a refused scene leaves
  /// the child where they are, the curtain open again (true: the caller's key or door works
  /// again); a load replaced by another change leaves everything to that one (false).
  static bool ReopenIfRefused(const eng::AsyncOperation& op);
  static constexpr float kPictureSeconds = 0.4f;

  /// True when the build list holds a "Loading" scene that can be loaded: a scene built by code,
  /// or a scene file that exists under assets/.
  static bool HasLoadingScene(const eng::SceneManager& scenes);
  /// The log line written when a change skips the missing loading screen.
  static std::string DirectLoadLine(int sceneNumber);

  /// True when build index `index` can be loaded: a scene built by code or a shipped scene file.
  static bool IsShipped(const eng::SceneManager& scenes, int index);
  /// `index` when it is shipped (or not a build index at all: the scene manager reports that);
  /// else the next shipped play scene after it (wrapping round, never the menu or "Loading"),
  /// with one debug line naming both; `index` when no play scene is shipped.
  static int ShippedTarget(const eng::SceneManager& scenes, int index);

 private:
  eng::Sequence InterstitialSequence();
  eng::Sequence CloseThenHandOver();
  void HandOver();
  /// Starts making build index `target_` ready (dropping one made ready before).
  void Stage();
  /// Once the staged scene is ready: asks for its pictures and sets the family build's fill time.
  void WhenReady();
  static float CurtainOpenSeconds();
  static float CurtainCloseSeconds();
  bool family_ = false;
  float fillSeconds_ = 5.0f;
  size_t pictures_ = 0;
  /// The build index this visit hands over to (SceneToLoad, or the next shipped play scene).
  int target_ = 0;
  /// The load of target_, held until the hand-over.
  std::shared_ptr<eng::AsyncOperation> staging_;
  bool picturesAsked_ = false;
  bool earlyAsked_ = false;
  bool handedOver_ = false;
};

}  // namespace game
