#include "engine/render/RenderSystem.h"

namespace eng {

}  // namespace eng
