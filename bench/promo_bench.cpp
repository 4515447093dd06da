// Promotion: reading a list of 100 ads (on the network worker), handing one finished icon download
// over (texture, sprite, ready), and a frame while requests hang in flight. Decoding runs on the
// network worker and is not part of a frame.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "game/ads/IconAd.h"
#include "game/ads/ServerIconAD.h"
#include "game/ads/TSIconAds.h"

namespace {

std::string HundredAds() {
  std::string s = "[";
  for (int i = 0; i < 100; ++i) {
    if (i) s += ",\n";
    s += "{\"id\": " + std::to_string(i) + ", \"bundle_id\": \"org.playhouse.app" + std::to_string(i) +
         "\", \"image_url\": \"\", \"active\": true, \"image_link\": \"http://127.0.0.1:8765/icons/app" +
         std::to_string(i) + ".png\", \"hit_link\": \"http://127.0.0.1:8765/hit/" + std::to_string(i) + "\"}";
  }
  return s + "]";
}

void BM_ParseIconAdList100(benchmark::State& state) {
  const std::string body = HundredAds();
  for (auto _ : state) {
    game::IconAdList list = game::ParseIconAdList(body, 100);
    benchmark::DoNotOptimize(list.ads.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ParseIconAdList100)->Unit(benchmark::kMicrosecond);

void BM_HandOverFinishedIcon(benchmark::State& state) {
  eng::Engine engine;
  auto* fetcher = engine.CreateObject("ServerIconAD")->AddComponent<game::ServerIconAD>();
  engine.Step(1.0f / 60);
  fetcher->fetchedAds = game::ParseIconAdList(HundredAds(), 100).ads;
  auto image = std::make_shared<eng::net::Image>();
  image->width = image->height = 128;
  image->rgba.assign(128 * 128 * 4, 200);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fetcher->AdoptIcon(i, image));
    i = (i + 1) % fetcher->fetchedAds.size();
  }
}
BENCHMARK(BM_HandOverFinishedIcon)->Unit(benchmark::kMicrosecond);

/// A frame of a menu with a fetcher waiting on a request that never answers and three slots
/// checking for their icons.
void BM_FrameWithRequestHanging(benchmark::State& state) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(fd, 4);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  {
    eng::Engine engine;
    game::ServerIconAD::listLimits.totalTimeoutMs = 600000;
    eng::SceneObject* o = engine.CreateObject("ServerIconAD");
    o->SetActive(false);
    auto* fetcher = o->AddComponent<game::ServerIconAD>();
    fetcher->fetchURL = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/list.json";
    o->SetActive(true);
    for (int id = 1; id <= 3; ++id) {
      eng::SceneObject* s = engine.CreateObject("Slot");
      s->AddComponent<eng::UIImage>();
      s->AddComponent<eng::UIButton>();
      engine.CreateObject("Frame", s);
      s->AddComponent<game::TSIconAds>()->indexOfAd = id;
    }
    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["in_flight"] = eng::net::Http::InFlight();
  }
  eng::net::Http::Shutdown();
  ::close(fd);
}
BENCHMARK(BM_FrameWithRequestHanging)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
