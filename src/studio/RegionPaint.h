#pragma once

#include "platform/Color.h"
#include "studio/Step.h"

namespace platform {
class SceneObject;
}

namespace game {

class UndoController;

// Colouring a picture by regions, as the studio and the colouring book do it: a region is a
// sprite (tagged "Drawable", "Background" or "Sky" for the taps) whose tint is its colour, and a
// region with a ComplexDrawable repaints its listed parts with it.

// The paint step of a fill, for undo: `before` is what undo brings back, `color` the fill.
Step PaintStep(platform::SceneObject& region, platform::Color before, platform::Color color);
// Tints the region's sprite and, through its ComplexDrawable, its parts.
void TintRegion(platform::SceneObject& region, platform::Color color);
// The fill of a tap: when the region's sprite shows another colour, records the paint step with
// `undo` (when there is one) and tints the region. False, and nothing done, when it has no sprite
// or already shows `color`.
bool PaintRegion(platform::SceneObject& region, platform::Color color, UndoController* undo);
// Undoes or redoes a paint step: the region takes the step's colour, and the step keeps the colour
// the region had, for the way back. Nothing for a region that is gone, inactive or without a sprite.
void SwapPaint(Step& step);

} // namespace game
