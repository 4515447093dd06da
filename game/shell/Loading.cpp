#include "game/shell/Loading.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/Engine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneTextures.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/Services.h"
#include "engine/tween/Tweens.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/common/GameManager.h"
#include "game/common/MiniGameScreen.h"
#include "game/shell/AnalyticsReporter.h"
#include "game/shell/SplashController.h"

namespace game {

ENG_REGISTER_COMPONENT(Loading);

namespace {
// A fresh engine is a fresh process: no loading screen has been shown yet.
eng::OnReset g_reset([] {
  Loading::IsCount = 0;
  Loading::SceneToLoad = 0;
  Loading::AdsDisplayed = false;
});

// The size must exceed five, so a bare ".json" with no name before it does not count as a scene
// file.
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
  family_ = !eng::services::AdsBuiltIn();
  if (!family_)
    if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowBanner();
  const bool network = eng::Services::System().NetworkReachable();
  // The family build has no ad to announce: the plain text always.
  if (network && !family_ && LoadingAdText) LoadingAdText->SetActive(true);
  if ((!network || family_) && LoadingText) LoadingText->SetActive(true);
  AdsDisplayed = false;
  isLoading = true;
  // The scene to come is decided now; it is made ready, and then its pictures load, while the
  // bar fills.
  target_ = ShippedTarget(eng::Engine::Get().scenes(), SceneToLoad);
  fillSeconds_ = 1.0f / kFillPerSecond;
  Stage();
  if (IsCount > 1 && !family_) StartSequence(InterstitialSequence());
}

void Loading::Stage() {
  eng::SceneManager& scenes = eng::Engine::Get().scenes();
  scenes.CancelPendingLoad();
  staging_ = scenes.LoadSceneAsync(target_);
  staging_->allowSceneActivation = handedOver_;
  picturesAsked_ = false;
  earlyAsked_ = false;
}

void Loading::WhenReady() {
  if (picturesAsked_ || !staging_) return;
  eng::SceneManager& scenes = eng::Engine::Get().scenes();
  // The pictures the file names are asked for as soon as it has been read; once the scene is
  // built, every picture its objects can show (a few more: sprites named only by prefabs'
  // fields the file does not name).
  if (!earlyAsked_ && !scenes.picturesAhead().empty()) {
    earlyAsked_ = true;
    eng::Engine::Get().render().WarmTextures(scenes.picturesAhead());
    pictures_ = scenes.picturesAhead().size();
    if (family_) fillSeconds_ = FamilyFillSeconds(pictures_);
  }
  const eng::SceneBuild* ready = scenes.heldReady();
  if (!ready) return;
  picturesAsked_ = true;
  const std::vector<std::string> pictures = eng::TexturesOfBuild(*ready);
  eng::Engine::Get().render().WarmTextures(pictures);
  pictures_ = std::max(pictures_, pictures.size());
  if (family_) fillSeconds_ = FamilyFillSeconds(pictures_);
}

void Loading::OnDestroy() {
  // Left before the hand-over (another scene asked for over this one): what was made ready goes.
  if (staging_ && !staging_->isDone() && !handedOver_) eng::Engine::Get().scenes().CancelPendingLoad();
  staging_.reset();
}

float Loading::CurtainOpenSeconds() {
  SplashController* curtain = SplashController::instance.get();
  return curtain ? curtain->openingSeconds() : 0.0f;
}

float Loading::CurtainCloseSeconds() {
  SplashController* curtain = SplashController::instance.get();
  return curtain ? curtain->closingSeconds() : 0.0f;
}

float Loading::FamilyFillSeconds(size_t pictures) {
  const float close = CurtainCloseSeconds();
  // What the next scene needs: its pictures decoded ahead. The curtain opens while the bar fills
  // and closes after it, so the whole visit lasts at least both and at most kFamilyMostSeconds.
  const float need = static_cast<float>(pictures) * kSecondsPerPicture;
  const float least = CurtainOpenSeconds();
  const float most = std::max(least, kFamilyMostSeconds - close);
  return std::clamp(need, least, most);
}

eng::Sequence Loading::InterstitialSequence() {
  if (Adiscoming) Adiscoming->SetActive(true);
  co_await eng::RealSeconds(2.0f);
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowInterstitial();
  co_await eng::RealSeconds(0.15f);
  if (Adiscoming) Adiscoming->SetActive(false);
}

eng::Sequence Loading::CloseThenHandOver() {
  SplashController::CloseCurtain();
  co_await eng::Seconds(CurtainCloseSeconds());
  HandOver();
}

void Loading::Start() {
  // The curtain of this scene is awake by now: its clips give the family build's least time.
  if (family_) fillSeconds_ = FamilyFillSeconds(pictures_);
}

void Loading::Update() {
  if (staging_ && staging_->refused() && target_ != 0) {
    // The next scene cannot be played (the scene manager said why): the menu instead.
    target_ = 0;
    SceneToLoad = 0;
    Stage();
  } else if (!handedOver_ && target_ != 0 && eng::Input::GetKeyDown(eng::KeyCode::Back)) {
    // Back on the way somewhere: home to the menu; what was being made ready is dropped.
    target_ = 0;
    SceneToLoad = 0;
    Stage();
  }
  WhenReady();
  if (!isLoading || !Bar || Bar->fillAmount >= 1) return;
  const float perSecond = fillSeconds_ > 0 ? 1.0f / fillSeconds_ : 1.0f;
  Bar->fillAmount = std::clamp(Bar->fillAmount + eng::Time::deltaTime() * perSecond, 0.0f, 1.0f);
  if (Bar->fillAmount >= 0.4f && !AdsDisplayed && !family_) {
    AdsDisplayed = true;
    AnalyticsReporter::EventReportAds(analyticsScenes::Loading, analyticsAdsEvents::Interstitial);
  }
  if (Bar->fillAmount < 1) return;
  if (!family_) {
    HandOver();
    return;
  }
  isLoading = false;
  StartSequence(CloseThenHandOver());
}

void Loading::HandOver() {
  isLoading = false;
  if (!family_)
    if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->HideBanner();
  eng::Tweens::KillAll(false);
  GameManager::Instance().ForUI = false;
  // A game left half way gives its hold back as it goes; whatever is still held goes here, so
  // the next scene never starts with the mini-game flag up.
  MiniGameScreen::GiveBackAll();
  // The scene made ready replaces this one at the end of the frame (or, were it not ready yet,
  // as soon as it is).
  handedOver_ = true;
  if (staging_ && !staging_->isDone())
    staging_->allowSceneActivation = true;
  else
    eng::Engine::Get().scenes().LoadScene(target_);
}

std::shared_ptr<eng::AsyncOperation> Loading::StageDirect(const std::string& name) {
  auto op = eng::Engine::Get().scenes().LoadSceneAsync(name);
  op->allowSceneActivation = false;
  return op;
}

std::function<bool()> Loading::ArrivalDue(std::shared_ptr<eng::AsyncOperation> op, float seconds) {
  return [op = std::move(op), seconds, waited = -1.0f, early = false, asked = -1.0f]() mutable {
    if (!op || op->isDone()) return true;
    // The first check is in the frame that started the change: its time does not count.
    waited = waited < 0 ? 0 : waited + eng::Time::deltaTime();
    eng::SceneManager& scenes = eng::Engine::Get().scenes();
    if (!early && !scenes.picturesAhead().empty()) {
      early = true;
      eng::Engine::Get().render().WarmTextures(scenes.picturesAhead());
    }
    if (asked < 0 && op->progress() >= 0.9f) {  // ready (a scene built by code has no build to look at)
      if (const eng::SceneBuild* ready = scenes.heldReady())
        eng::Engine::Get().render().WarmTextures(eng::TexturesOfBuild(*ready));
      asked = waited;
    }
    return asked >= 0 && waited >= seconds && waited - asked >= kPictureSeconds;
  };
}

bool Loading::ReopenIfRefused(const eng::AsyncOperation& op) {
  if (!op.refused()) return false;
  if (SplashController* curtain = SplashController::instance.get()) curtain->OpenSplash();
  return true;
}

bool Loading::IsShipped(const eng::SceneManager& scenes, int index) {
  if (index < 0 || index >= scenes.sceneCountInBuildSettings()) return false;
  const std::string& entry = scenes.buildList()[static_cast<size_t>(index)];
  // An entry without the .json ending has no file to look for, so being in the list is enough.
  if (!EndsWithJson(entry)) return true;  // built by code
  if (!eng::AssetDatabase::IsSafePath(entry)) return false;
  // With an error code, a failed file query yields false instead of throwing.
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
  // With five scenes and index 3 the loop tries 4, 0, 1 and 2. It stops at count - 1 steps because
  // index itself has already failed.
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
    // Made ready over the next frames while the scene that asked plays on.
    scenes.LoadSceneAsync(kSceneName);
    return;
  }
  eng::Debug::Log(DirectLoadLine(sceneNumber));
  scenes.LoadScene(ShippedTarget(scenes, sceneNumber));
}

}  // namespace game
