/*
 * Registers RaycastTarget as a type derived from the platform's raycast graphic.
 */
#include "interaction/RaycastTarget.h"

#include "platform/TypeBuilder.h"

namespace game {

REGISTER_TYPE(RaycastTarget) {
    type.Base<platform::RaycastTargetGraphic>();
}

} // namespace game
