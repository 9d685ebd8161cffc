#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A CPU-side picture: RGBA8 bytes in that order, straight alpha, rows top to bottom, no padding.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes

    bool Empty() const { return width <= 0 || height <= 0; }
    // The 4 bytes of pixel (x, y), top-left origin; no bounds check.
    const std::uint8_t* At(int x, int y) const { return &pixels[(std::size_t(y) * width + x) * 4]; }
    std::uint8_t* At(int x, int y) { return &pixels[(std::size_t(y) * width + x) * 4]; }
};

} // namespace platform
