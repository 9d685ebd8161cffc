/*
 * Holds the game's pixel area and its place in the window. Both public setters raise sizes to at
 * least one pixel and go through one private setter, which centres the area and bumps the version
 * only when some value differs.
 */
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Screen::Set(int width, int height, int windowWidth, int windowHeight) {
    const glm::ivec2 offset((windowWidth - width) / 2, (windowHeight - height) / 2);
    if (width == width_ && height == height_ && windowWidth == windowWidth_ &&
        windowHeight == windowHeight_ && offset == offset_)
        return;
    width_ = width;
    height_ = height;
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    offset_ = offset;
    ++version_;
}

void Screen::SetSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    Set(width, height, width, height);
}

void Screen::SetWindowSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    int w = width, h = height;
    // A 1000x1000 window has aspect 1, so h becomes 1000 / (4/3) = 750 and the bars are 125 pixels
    // each.
    if (aspect < kMinAspect) // too narrow: full width, bars above and below
        h = std::clamp(static_cast<int>(std::lround(static_cast<float>(width) / kMinAspect)), 1, height);
    else if (aspect > kMaxAspect) // too wide: full height, bars left and right
        w = std::clamp(static_cast<int>(std::lround(static_cast<float>(height) * kMaxAspect)), 1, width);
    Set(w, h, width, height);
}

glm::vec2 Screen::FromWindow(glm::vec2 window) {
    // Flips y: with that window, y 125 maps to 750 and y 875 to 0.
    return {window.x - static_cast<float>(offset_.x), static_cast<float>(offset_.y + height_) - window.y};
}

} // namespace platform
