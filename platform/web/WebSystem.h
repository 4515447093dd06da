#pragma once
#include "engine/services/SystemService.h"

namespace eng::web {

/// The page's system calls: a web page opens in a new tab (only the addresses IsAllowedUrl
/// allows, and only after the game's own adult gate asked for it), the screen is kept awake with
/// the browser's wake lock, the network is the browser's own word (navigator.onLine), and Quit
/// hands the page to its host, which says goodbye instead of ending the game (a page cannot close
/// itself, and a child's tap should not leave a dead canvas).
class WebSystem : public RecordingSystem {
 public:
  bool OpenUrl(std::string_view url) override;
  void Quit() override;
  void SetScreenAwake(bool awake) override;
  bool NetworkReachable() const override;
};

}  // namespace eng::web
