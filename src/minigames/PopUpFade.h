#pragma once

#include "platform/Object.h"
#include "platform/Sequence.h"

namespace platform {
class CanvasGroup;
}

namespace game {

// The fades of the pop-up mini-games, on the game's own canvas group.
// In: from alpha 0, +0.04 every 0.01 s while below 1 (25 steps).
platform::Sequence FadeInGroup(platform::Ref<platform::CanvasGroup> group);
// Out: from alpha 1, -0.02 every 0.01 s while above 0 (51 steps: the sums are 32-bit floats).
platform::Sequence FadeOutGroup(platform::Ref<platform::CanvasGroup> group);

} // namespace game
