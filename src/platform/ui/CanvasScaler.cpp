/*
 * Turns the screen size and the reference resolution into one scale factor, and ties the scaler to
 * the canvas on its object, which reads that factor when it syncs.
 */
#include "platform/ui/CanvasScaler.h"

#include "platform/TypeBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace platform {

float CanvasScaler::scaleFactor() const {
    // Guards the divisions and logarithms below against a zero or negative reference.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float byWidth = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    const float byHeight = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(byWidth, byHeight));
    if (screenMatchMode == ScreenMatchMode::Shrink) return std::exp2(std::max(byWidth, byHeight));
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // For a 1920 x 1080 reference on a 3840 x 1080 screen the logarithms are 1 and 0; a match of
    // 0.5 gives 2^0.5, about 1.41, where Expand gives 1 and Shrink 2.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

void CanvasScaler::OnCreate() {
    if (Canvas* canvas = GetComponent<Canvas>()) {
        // Covers a canvas created before its scaler; Canvas::OnCreate handles the other order.
        // Clearing the key forces the next Sync to place again.
        canvas->scaler_ = this;
        canvas->keyValid_ = false;
    }
}

REGISTER_TYPE_NAMED(CanvasScaler::ScreenMatchMode, "CanvasScalerScreenMatchMode",
                    CanvasScalerScreenMatchMode) {
    type.Value("MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight)
        .Value("Expand", CanvasScaler::ScreenMatchMode::Expand)
        .Value("Shrink", CanvasScaler::ScreenMatchMode::Shrink);
}

REGISTER_TYPE(CanvasScaler) {
    type.Base<Component>()
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

} // namespace platform
