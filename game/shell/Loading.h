#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIImage.h"

namespace eng {
class SceneManager;
}

namespace game {

/// The scene change through the loading screen. The static part (LoadingScene and the process-wide
/// counters) is what every scene button, the menu and the doors call; the component is the screen
/// of the scene named "Loading", which fills its bar and then loads SceneToLoad.
/// The screen's bar, ads and texts are not wired yet: its fields are registered so the scene can
/// already be laid out, and until a "Loading" scene ships the change goes straight to the target.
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

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;

  /// Remembers `sceneNumber` and loads the "Loading" scene, replacing the current one. While no
  /// "Loading" scene is shipped, loads build index `sceneNumber` directly and logs that it did.
  static void LoadingScene(int sceneNumber);

  /// True when the build list holds a "Loading" scene that can be loaded: a scene built by code,
  /// or a scene file that exists under assets/.
  static bool HasLoadingScene(const eng::SceneManager& scenes);
  /// The log line written when a change skips the missing loading screen.
  static std::string DirectLoadLine(int sceneNumber);
};

}  // namespace game
