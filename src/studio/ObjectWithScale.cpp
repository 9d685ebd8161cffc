/*
 * Registers the fields of ObjectWithScale under their names.
 */
#include "studio/ObjectWithScale.h"

#include "platform/TypeBuilder.h"

namespace game {

REGISTER_TYPE(ObjectWithScale) {
    type.Field("obj", &ObjectWithScale::obj).Field("localScale", &ObjectWithScale::localScale);
}

} // namespace game
