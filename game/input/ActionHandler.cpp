/*
 * Registers ActionHandler and visits isDragable alone, leaving its three callbacks out.
 */
#include "game/input/ActionHandler.h"

#include "engine/core/SceneObject.h"

namespace game {

ENG_REGISTER_COMPONENT(ActionHandler);

void ActionHandler::Fields(eng::FieldVisitor& v) { v.Field("isDragable", isDragable); }

}  // namespace game
