#include "engine/ui/UISystem.h"

namespace eng {
void UISystem::ProcessEvents() { (void)engine_; }
}  // namespace eng
