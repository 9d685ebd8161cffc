#pragma once

#include "platform/ui/Graphic.h"

namespace game {

// An interface element that draws nothing but still takes pointer input over its rectangle: for
// items that react to touches and drags without an image of their own.
class RaycastTarget : public platform::RaycastTargetGraphic {};

} // namespace game
