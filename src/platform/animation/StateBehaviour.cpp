#include "platform/animation/StateBehaviour.h"

#include "platform/TypeBuilder.h"

namespace platform {

// The base that animation files' "behaviours" entries must derive from.
REGISTER_TYPE(StateBehaviour) {}

} // namespace platform
