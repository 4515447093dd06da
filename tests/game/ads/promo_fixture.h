#pragma once
// Promotion tests against tools/promoserver: one server process for the suite, on a free port,
// switched between fault modes; the game side is a fetcher, three icon slots (ads 1, 2, 3) and
// the ad facade with its banner, stepped in frames while the network works in real time.
#include <curl/curl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Http.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "game/ads/ServerIconAD.h"
#include "game/ads/StorePage.h"
#include "game/ads/TSIconAds.h"
#include "game/common/AdultGate.h"
#include "tests/game/ads/ads_fixture.h"
#if PLAYHOUSE_HAS_SDL_DECODER
#include "platform/sdl/ImageDecoderSdl.h"
#endif

namespace game::test {

/// The promotion server, started once for the suite and stopped after it.
class PromoServer {
 public:
  bool Start() {
#ifdef PLAYHOUSE_PROMOSERVER
    portFile_ = std::filesystem::temp_directory_path() / ("promoserver-port-" + std::to_string(::getpid()));
    std::filesystem::remove(portFile_);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // the server goes with the test, however it ends
      std::string pf = portFile_.string();
      ::execl(PLAYHOUSE_PROMOSERVER, PLAYHOUSE_PROMOSERVER, "--dir", PLAYHOUSE_PROMO_SAMPLE, "--port", "0",
              "--slow-ms", "2500", "--port-file", pf.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 500 && port_ == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::ifstream in(portFile_);
      in >> port_;
    }
    return port_ > 0;
#else
    return false;
#endif
  }
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100; ++i) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
    }
    std::filesystem::remove(portFile_);
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  /// A blocking GET to the server's admin side (test only).
  std::string Admin(const std::string& path) const {
    std::string body;
    CURL* c = curl_easy_init();
    std::string url = Base() + path;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 2000L);
    curl_easy_setopt(
        c, CURLOPT_WRITEFUNCTION, +[](char* d, size_t s, size_t n, void* u) {
          static_cast<std::string*>(u)->append(d, s * n);
          return s * n;
        });
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    curl_easy_perform(c);
    curl_easy_cleanup(c);
    return body;
  }
  void SetMode(const std::string& mode) const { Admin("/admin/mode?set=" + mode); }
  int Stat(const std::string& key) const {
    std::string s = Admin("/admin/stats");
    size_t at = s.find("\"" + key + "\": ");
    return at == std::string::npos ? -1 : std::atoi(s.c_str() + at + key.size() + 4);
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::filesystem::path portFile_;
};

/// A port on this machine where nothing listens (bound, then released).
int FreePort();

class PromoFixture : public AdsFixture {
 protected:
  static void SetUpTestSuite() {
#if PLAYHOUSE_HAS_SDL_DECODER
    eng::sdl::InstallImageDecoder();
#endif
    server_ = new PromoServer();
    started_ = server_->Start();
  }
  static void TearDownTestSuite() {
    server_->Stop();
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    AdsFixture::SetUp();
    if (!started_) GTEST_SKIP() << "tools/promoserver is not built";
    AdultGate::SetAsker([this](std::function<void()> onPassed) {
      ++asked;
      onPassed();  // the grown-up answers right
    });
    StorePage::SetOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    ServerIconAD::listLimits.totalTimeoutMs = 1000;
    ServerIconAD::listLimits.connectTimeoutMs = 1000;
    ads = MakeFacade();
    ads->ShowBanner();
  }
  bool NeedsAdNetworks() const override { return false; }
  void TearDown() override {
    StorePage::SetOpener({});
    AdsFixture::TearDown();
  }

  /// The fetcher for `url` and three slots for ads 1, 2 and 3.
  void StartPromotion(const std::string& url) {
    SceneObject* o = Make("ServerIconAD");
    o->SetActive(false);
    fetcher = o->AddComponent<ServerIconAD>();
    fetcher->fetchURL = url;
    o->SetActive(true);
    for (int id = 1; id <= 3; ++id) {
      SceneObject* s = Make("Slot" + std::to_string(id));
      s->AddComponent<eng::UIImage>();
      s->AddComponent<eng::UIButton>();
      Make("Frame", {}, s)->SetActive(false);
      auto* slot = s->AddComponent<TSIconAds>();
      slot->indexOfAd = id;
      slots.push_back(slot);
    }
  }

  /// Steps frames, letting the network work between them, until `done` or `wallSeconds` pass.
  bool Play(const std::function<bool()>& done, float wallSeconds = 5) {
    auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(wallSeconds * 1000));
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  bool LogHas(const std::string& part) {
    for (const auto& l : eng::Log::Lines())
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> LinesWith(const std::string& part) {
    std::vector<std::string> out;
    for (const auto& l : eng::Log::Lines())
      if (l.text.find(part) != std::string::npos) out.push_back(l.text);
    return out;
  }

  static inline PromoServer* server_ = nullptr;
  static inline bool started_ = false;
  MobAdsNetwork* ads = nullptr;
  ServerIconAD* fetcher = nullptr;
  std::vector<TSIconAds*> slots;
  int asked = 0;
  std::vector<std::string> opened;
};

}  // namespace game::test
