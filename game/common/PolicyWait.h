#pragma once

namespace game {

/// Whether the first-run policy consent still waits for an answer, process-wide. The consent
/// overlay (game/ads) writes it; the main menu (game/shell) derives from this class, so it reads
/// as `_1MainMenu::isPolicy`, and keeps its back key and promotion icons quiet while it is up.
class PolicyWait {
 public:
  /// True while the first-run policy-consent overlay waits for acceptance (written by it only).
  static inline bool isPolicy = false;
};

}  // namespace game
