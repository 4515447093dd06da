#pragma once
#include <functional>

namespace eng {

/// Process-wide state (static fields of behaviours, single instances) registers how to return to
/// its first-run value; every new Engine runs all registered resets, so each test starts fresh.
class ResetRegistry {
 public:
  static void Add(std::function<void()> reset);
  static void RunAll();
};

/// Registers a reset from a static initialiser: `static eng::OnReset r([]{ ItemMover::stop = false; });`
struct OnReset {
  explicit OnReset(std::function<void()> reset) { ResetRegistry::Add(std::move(reset)); }
};

}  // namespace eng
