#pragma once
#include "engine/services/SystemService.h"

namespace eng::sdl {

/// The desktop's system calls: web pages open through UrlOpener (no shell, http and https only),
/// Quit ends the game loop after the frame, the screen saver is held off while asked, and a
/// network counts as there when any interface other than loopback is up. Under --headless nothing
/// opens: the URL is only recorded and logged.
class DesktopSystem : public RecordingSystem {
 public:
  explicit DesktopSystem(bool headless) : headless_(headless) {}
  bool OpenUrl(std::string_view url) override;
  void SetScreenAwake(bool awake) override;
  bool NetworkReachable() const override;

 private:
  bool headless_;
};

}  // namespace eng::sdl
