#include "game/common/GameManager.h"

#include <memory>

#include "engine/core/Reset.h"

namespace game {
namespace {
std::unique_ptr<GameManager> g_instance;
// A fresh engine is a fresh process for the game: the record is made again on first use.
eng::OnReset g_reset([] { g_instance.reset(); });
}  // namespace

GameManager& GameManager::Instance() {
  if (!g_instance) g_instance = std::make_unique<GameManager>();
  return *g_instance;
}

}  // namespace game
