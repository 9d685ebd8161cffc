#pragma once

#include "platform/Component.h"

#include <glm/glm.hpp>

namespace platform {

// Maps a reference resolution onto the screen: interface sizes are authored for
// `referenceResolution`. How it is scaled is `screenMatchMode`:
//   MatchWidthOrHeight: by the screen's width, height or a blend of both (`matchWidthOrHeight`
//     0 = width, 1 = height, blended logarithmically);
//   Expand: the whole reference area stays on screen, and the canvas grows in the other
//     direction: on a screen wider than the reference it is as high as the reference, on a
//     narrower one as wide (so a layout authored at 16:9 is all there at 4:3, with room
//     above and below, and at 21:9, with room at the sides);
//   Shrink: the canvas is never larger than the reference in either direction (parts of it
//     fall off the screen).
class CanvasScaler : public Component {
public:
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 1.0f;

    // Screen pixels per interface unit.
    float scaleFactor() const;

    void OnCreate() override;
};

} // namespace platform
