#include "game/input/CameraController.h"

#include "engine/core/Reset.h"

namespace game {
namespace {
eng::OnReset g_reset([] { CameraController::stop = false; });
}  // namespace
}  // namespace game
