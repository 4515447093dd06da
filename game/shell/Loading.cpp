#include "game/shell/Loading.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/Engine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneTextures.h"
#include "engine/services/Services.h"
#include "engine/tween/Tweens.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/common/GameManager.h"
#include "game/common/MiniGameScreen.h"
#include "game/shell/AnalyticsReporter.h"

namespace game {

ENG_REGISTER_COMPONENT(Loading);

namespace {
// A fresh engine is a fresh process: no loading screen has been shown yet.
eng::OnReset g_reset([] {
  Loading::IsCount = 0;
  Loading::SceneToLoad = 0;
  Loading::AdsDisplayed = false;
});

bool EndsWithJson(const std::string& s) { return s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0; }
}  // namespace

void Loading::Fields(eng::FieldVisitor& v) {
  v.Field("LoadingText", LoadingText);
  v.Field("LoadingAdText", LoadingAdText);
  v.Field("Adiscoming", Adiscoming);
  v.Field("isLoading", isLoading);
  v.Field("Bar", Bar);
}

void Loading::Awake() {
  ++IsCount;
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowBanner();
  const bool network = eng::Services::System().NetworkReachable();
  if (network && LoadingAdText) LoadingAdText->SetActive(true);
  if (!network && LoadingText) LoadingText->SetActive(true);
  AdsDisplayed = false;
  isLoading = true;
  // The scene to come is decided now; its pictures load while the bar fills.
  eng::SceneManager& scenes = eng::Engine::Get().scenes();
  target_ = ShippedTarget(scenes, SceneToLoad);
  eng::Engine::Get().render().WarmTextures(eng::TexturesOfScene(scenes, target_));
  if (IsCount > 1) StartSequence(InterstitialSequence());
}

eng::Sequence Loading::InterstitialSequence() {
  if (Adiscoming) Adiscoming->SetActive(true);
  co_await eng::RealSeconds(2.0f);
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowInterstitial();
  co_await eng::RealSeconds(0.15f);
  if (Adiscoming) Adiscoming->SetActive(false);
}

void Loading::Update() {
  if (!isLoading || !Bar || Bar->fillAmount >= 1) return;
  Bar->fillAmount = std::clamp(Bar->fillAmount + eng::Time::deltaTime() * kFillPerSecond, 0.0f, 1.0f);
  if (Bar->fillAmount >= 0.4f && !AdsDisplayed) {
    AdsDisplayed = true;
    AnalyticsReporter::EventReportAds(analyticsScenes::Loading, analyticsAdsEvents::Interstitial);
  }
  if (Bar->fillAmount >= 1) HandOver();
}

void Loading::HandOver() {
  isLoading = false;
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->HideBanner();
  eng::Tweens::KillAll(false);
  GameManager::Instance().ForUI = false;
  // A game left half way gives its hold back as it goes; whatever is still held goes here, so
  // the next scene never starts with the mini-game flag up.
  MiniGameScreen::GiveBackAll();
  eng::Engine::Get().scenes().LoadScene(target_);
}

bool Loading::IsShipped(const eng::SceneManager& scenes, int index) {
  if (index < 0 || index >= scenes.sceneCountInBuildSettings()) return false;
  const std::string& entry = scenes.buildList()[static_cast<size_t>(index)];
  if (!EndsWithJson(entry)) return true;  // built by code
  if (!eng::AssetDatabase::IsSafePath(entry)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(eng::AssetDatabase::SourcePath(entry), ec);
}

int Loading::ShippedTarget(const eng::SceneManager& scenes, int index) {
  const int count = scenes.sceneCountInBuildSettings();
  if (index < 0 || index >= count || IsShipped(scenes, index)) return index;
  const auto& list = scenes.buildList();
  auto isPlayScene = [&](int i) {
    return i != 0 && std::filesystem::path(list[static_cast<size_t>(i)]).stem() != kSceneName;
  };
  for (int step = 1; step < count; ++step) {
    const int i = (index + step) % count;
    if (!isPlayScene(i) || !IsShipped(scenes, i)) continue;
    eng::Debug::Log("Loading: \"" + list[static_cast<size_t>(index)] +
                    "\" is not shipped yet, loading build index " + std::to_string(i) + " (\"" +
                    list[static_cast<size_t>(i)] + "\") instead");
    return i;
  }
  return index;
}

bool Loading::HasLoadingScene(const eng::SceneManager& scenes) {
  return IsShipped(scenes, scenes.BuildIndexOf(kSceneName));
}

std::string Loading::DirectLoadLine(int sceneNumber) {
  return "Loading: no \"Loading\" scene shipped, loading build index " + std::to_string(sceneNumber) +
         " directly";
}

void Loading::LoadingScene(int sceneNumber) {
  SceneToLoad = sceneNumber;
  if (!eng::Engine::Exists()) {
    eng::Log::Error("Loading.LoadingScene(" + std::to_string(sceneNumber) + ") without an engine");
    return;
  }
  eng::SceneManager& scenes = eng::Engine::Get().scenes();
  if (HasLoadingScene(scenes)) {
    scenes.LoadScene(kSceneName);
    return;
  }
  eng::Debug::Log(DirectLoadLine(sceneNumber));
  scenes.LoadScene(ShippedTarget(scenes, sceneNumber));
}

}  // namespace game
