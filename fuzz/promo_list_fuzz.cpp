// libFuzzer entry: any bytes as the promotion server's answer. Reading the list must never crash;
// every ad kept came from an object, and every skipped element says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/ads/IconAd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string body(reinterpret_cast<const char*>(data), size);
  game::IconAdList list = game::ParseIconAdList(body, 64);
  if (!list.valid && (list.error.empty() || !list.ads.empty())) std::abort();
  if (list.ads.size() > 64) std::abort();
  for (const std::string& s : list.skipped)
    if (s.empty()) std::abort();
  for (const game::IconAd& ad : list.ads)
    if (ad.ready) std::abort();  // nothing is ready before its icon arrives
  return 0;
}
