#include "game/common/MiniGameScreen.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Reset.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "game/common/GameManager.h"
#include "game/common/Locks.h"

namespace game {
namespace {
eng::RefBase g_owner;                            // the game holding the screen (empty once it is destroyed)
bool g_held = false;                             // the flag and the locks are held for a game
bool g_ui = false;                               // ... and ForUI too
LockHolder g_locks(nullptr, "repair game");      // holds both locks for the game that holds the screen
std::vector<eng::Ref<eng::SceneObject>> g_stay;  // canvases that serve during a game
std::vector<eng::Ref<eng::Canvas>> g_aside;      // canvases switched off for the running game
eng::OnReset g_reset([] {
  g_owner.Reset();
  g_held = false;
  g_ui = false;
  g_stay.clear();
  g_aside.clear();
});

bool Stays(const eng::SceneObject* o) {
  for (const auto& s : g_stay)
    if (s.get() == o) return true;
  return false;
}

/// Switches off every outermost canvas of the scene that shows a live button, but those that stay
/// (one already aside is off, so it is not taken twice, and stays on the list to come back).
void StepAside() {
  std::erase_if(g_stay, [](const eng::Ref<eng::SceneObject>& s) { return !s; });
  for (const auto& root : eng::Engine::Get().roots())
    for (eng::Canvas* c : root->GetComponentsInChildren<eng::Canvas>(false)) {
      eng::SceneObject* o = c->gameObject();
      if (!c->isActiveAndEnabled() || Stays(o)) continue;
      if (o->parent() && o->parent()->GetComponentInParent<eng::Canvas>())
        continue;  // drawn with its outer one
      const auto buttons = o->GetComponentsInChildren<eng::UIButton>(false);
      if (std::none_of(buttons.begin(), buttons.end(),
                       [](const eng::UIButton* b) { return b->isActiveAndEnabled(); }))
        continue;
      c->SetEnabled(false);
      g_aside.emplace_back(c);
    }
}

void StepBack() {
  for (auto& c : g_aside)
    if (eng::Canvas* canvas = c.get()) canvas->SetEnabled(true);
  g_aside.clear();
}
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
  StepAside();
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
  StepBack();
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

void MiniGameScreen::StaysDuringGames(const eng::SceneObject& canvasObject) {
  const eng::Canvas* c = canvasObject.GetComponentInParent<eng::Canvas>();
  if (!c || Stays(c->gameObject())) return;
  g_stay.emplace_back(c->gameObject());
}

bool MiniGameScreen::SteppedAside(const eng::SceneObject& canvasObject) {
  const eng::Canvas* c = canvasObject.GetComponentInParent<eng::Canvas>();
  for (const auto& a : g_aside)
    if (c && a.get() == c) return true;
  return false;
}

int MiniGameScreen::CanvasesAside() {
  int n = 0;
  for (const auto& a : g_aside) n += a ? 1 : 0;
  return n;
}

bool MiniGameScreen::Orphaned() { return g_held && g_owner.object() == nullptr; }

}  // namespace game
