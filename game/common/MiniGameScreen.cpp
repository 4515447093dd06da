#include "game/common/MiniGameScreen.h"

#include "engine/core/Reset.h"
#include "game/common/GameManager.h"
#include "game/common/Locks.h"

namespace game {
namespace {
eng::RefBase g_owner;                        // the game holding the screen (empty once it is destroyed)
bool g_held = false;                         // the flag and the locks are held for a game
bool g_ui = false;                           // ... and ForUI too
LockHolder g_locks(nullptr, "repair game");  // holds both locks for the game that holds the screen
eng::OnReset g_reset([] {
  g_owner.Reset();
  g_held = false;
  g_ui = false;
});
}  // namespace

bool MiniGameScreen::Free() {
  return !GameManager::Instance().TouchBlocked() && !DragLock::Dragging() && !DragLock::stop && !Held();
}

void MiniGameScreen::Take(const eng::Object& game, bool popupsToo) {
  g_owner.SetObject(&game);
  g_held = true;
  g_ui = popupsToo;
  HoldTouchForProp(g_locks);
  GameManager& gm = GameManager::Instance();
  gm.ForMiniGame = true;
  if (popupsToo) gm.ForUI = true;
}

void MiniGameScreen::GiveBack(const eng::Object& game) {
  if (!HeldBy(game)) return;
  GiveBackAll();
}

void MiniGameScreen::GiveBackAll() {
  GameManager& gm = GameManager::Instance();
  if (g_held) {
    ReleaseTouchForProp(g_locks);
    if (g_ui) gm.ForUI = false;
  }
  gm.ForMiniGame = false;
  g_owner.Reset();
  g_held = false;
  g_ui = false;
}

bool MiniGameScreen::HeldBy(const eng::Object& game) { return Held() && g_owner.object() == &game; }

bool MiniGameScreen::Held() { return g_held && g_owner.object() != nullptr; }

bool MiniGameScreen::HoldsUI() { return Held() && g_ui; }

eng::Ref<eng::Component> MiniGameScreen::Holder() {
  return eng::Ref<eng::Component>(dynamic_cast<const eng::Component*>(g_owner.object()));
}

bool MiniGameScreen::Orphaned() { return g_held && g_owner.object() == nullptr; }

}  // namespace game
