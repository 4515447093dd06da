#include "engine/scene/SceneManager.h"

namespace eng {
void SceneManager::ProcessPendingLoad() { (void)engine_; }
}  // namespace eng
