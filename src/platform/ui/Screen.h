#pragma once

#include <cstdint>

namespace platform {

// The drawable size of the game's screen in pixels. The window (or the headless runner)
// sets it; everything that maps screen pixels reads it from here.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float aspect() {
        return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f;
    }
    // Sizes below one pixel are held at one, so no division ever sees zero.
    static void SetSize(int width, int height);
    // Changes whenever the size changes (canvases use it to notice a resize cheaply).
    static uint32_t version() { return version_; }

private:
    static inline int width_ = 1920;
    static inline int height_ = 1080;
    static inline uint32_t version_ = 0;
};

} // namespace platform
