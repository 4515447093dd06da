#include "engine/tween/TweenManager.h"

namespace eng {
void TweenManager::Advance(float, float) { (void)engine_; }
}  // namespace eng
