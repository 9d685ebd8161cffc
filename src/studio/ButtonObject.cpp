/*
 * Registers the entry's icon reference under its field name.
 */
#include "studio/ButtonObject.h"

#include "platform/TypeBuilder.h"

namespace game {

REGISTER_TYPE(ButtonObject) {
    type.Base<platform::Component>().Field("icon", &ButtonObject::icon);
}

} // namespace game
