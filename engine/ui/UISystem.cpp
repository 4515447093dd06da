#include "engine/ui/UISystem.h"

namespace eng {

void UISystem::ProcessEvents() { (void)engine_; }
bool UISystem::IsPointerOverUI() const { return false; }
SceneObject* UISystem::selected() const { return nullptr; }

}  // namespace eng
