#pragma once

#include "platform/Component.h"

namespace platform {

// Makes the elements below it receive pointer events. Each element answers to the nearest
// hit tester above it: while that one is disabled (or absent) the element is untouchable,
// so switching off the hit tester on a canvas blocks the whole canvas.
class HitTester : public Component {};

} // namespace platform
