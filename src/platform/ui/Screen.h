#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace platform {

// The game's screen: the drawable area in pixels that the game lays itself out on. The window
// (or the headless runner) sets it; everything that maps screen pixels reads it from here.
//
// The game is landscape from 4:3 to 21:9. A window outside that range shows the game at the
// nearest supported shape, as large as fits and centred, with bars around it: a portrait
// window is letterboxed (bars above and below), a window wider than 21:9 is pillarboxed.
class Screen {
public:
    static constexpr float kMinAspect = 4.0f / 3.0f;
    static constexpr float kMaxAspect = 21.0f / 9.0f;

    static int width() { return width_; }
    static int height() { return height_; }
    static float aspect() {
        return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f;
    }
    // The game fills exactly this many pixels (no bars). Sizes below one pixel are held at
    // one, so no division ever sees zero.
    static void SetSize(int width, int height);
    // The window's drawable size: the game takes the largest area of a supported shape that
    // fits, centred.
    static void SetWindowSize(int width, int height);

    // The whole drawable, bars included.
    static int windowWidth() { return windowWidth_; }
    static int windowHeight() { return windowHeight_; }
    // Where the game's area starts in the window, in pixels from the window's top-left.
    static glm::ivec2 offset() { return offset_; }
    static bool hasBars() { return width_ != windowWidth_ || height_ != windowHeight_; }
    // A window pixel (origin top-left, y down, as windows report them) as a screen point
    // (origin bottom-left of the game's area, y up). Points on a bar lie outside 0..width/height.
    static glm::vec2 FromWindow(glm::vec2 window);

    // Changes whenever the size changes (canvases use it to notice a resize cheaply).
    static uint32_t version() { return version_; }

private:
    static void Set(int width, int height, int windowWidth, int windowHeight);

    static inline int width_ = 1920;
    static inline int height_ = 1080;
    static inline int windowWidth_ = 1920;
    static inline int windowHeight_ = 1080;
    static inline glm::ivec2 offset_{0, 0};
    static inline uint32_t version_ = 0;
};

} // namespace platform
