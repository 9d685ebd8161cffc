/*
 * Registers HitTester as a component type without fields of its own.
 */
#include "platform/ui/HitTester.h"

#include "platform/TypeBuilder.h"

namespace platform {

REGISTER_TYPE(HitTester) {
    type.Base<Component>();
}

} // namespace platform
