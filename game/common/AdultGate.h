#pragma once
#include <functional>

namespace game {

/// The one door out of the game for grown-ups: before anything leaves the game (a web page, the
/// rating prompt, a promoted app's store page) a question that a child who cannot read cannot
/// answer is asked. `onPassed` runs only after a right answer; a wrong answer or a close runs
/// nothing. The shell installs the popup that asks (see SetAsker); with no asker installed every
/// request is refused (nothing leaves the game).
class AdultGate {
 public:
  using Asker = std::function<void(std::function<void()> onPassed)>;
  /// Installs the popup that asks; an empty asker refuses everything.
  static void SetAsker(Asker asker);
  /// Asks the question; runs `onPassed` after a right answer only.
  static void Ask(std::function<void()> onPassed);
};

}  // namespace game
