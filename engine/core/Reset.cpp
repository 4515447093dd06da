/*
 * Holds the registered callbacks in a function-local static list, so registration from another
 * file's static initialiser finds it built.
 */
#include "engine/core/Reset.h"

#include <vector>

namespace eng {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void ResetRegistry::Add(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetRegistry::RunAll() {
  for (auto& r : Resets()) r();
}

}  // namespace eng
