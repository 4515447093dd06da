/*
 * Hands each request to one process-wide asker, which decides whether the callback runs. While
 * none is installed, as after an engine reset, the request is logged and its callback dropped.
 */
#include "game/common/AdultGate.h"

#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace game {

namespace {
AdultGate::Asker& CurrentAsker() {
  static AdultGate::Asker asker;
  return asker;
}
eng::OnReset g_reset([] { CurrentAsker() = {}; });
}  // namespace

void AdultGate::SetAsker(Asker asker) { CurrentAsker() = std::move(asker); }

void AdultGate::Ask(std::function<void()> onPassed) {
  if (!CurrentAsker()) {
    eng::Debug::Log("AdultGate: no gate in this scene; nothing opened");
    return;
  }
  CurrentAsker()(std::move(onPassed));
}

}  // namespace game
