#pragma once

#include "platform/Component.h"

#include <glm/glm.hpp>

namespace platform {

// Maps a reference resolution onto the screen: interface sizes are authored for
// `referenceResolution` and scaled by the screen's width, height or a blend of both
// (`matchWidthOrHeight` 0 = width, 1 = height, blended logarithmically).
class CanvasScaler : public Component {
public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 1.0f;

    // Screen pixels per interface unit.
    float scaleFactor() const;

    void OnCreate() override;
};

} // namespace platform
