#pragma once

// The headless device's own compositing of textured rectangles: straight-alpha ARGB8888 pixels
// (0xAARRGGBB in a 32-bit word) drawn into an ARGB8888 frame with nearest sampling, turned,
// scaled and flipped in one pass, without scratch surfaces. It computes what SDL's software
// renderer does for the same copy (sampling at pixel centres, the same blend) at a fraction of
// its cost, which makes scaled and rotated art, the common case of an animated sprite, about as
// cheap as a plain blit.
//
// Not thread-safe in itself: a call writes its `target` and nothing else.

#include <cstdint>

namespace platform {

// Pixels [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    bool Contains(const PixelBox& other) const {
        return x0 <= other.x0 && y0 <= other.y0 && x1 >= other.x1 && y1 >= other.y1;
    }
};
PixelBox Intersection(const PixelBox& a, const PixelBox& b);
PixelBox Union(const PixelBox& a, const PixelBox& b);

struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int pitch = 0; // in pixels
    PixelBox clip; // only pixels inside are written
};

struct PixelSource {
    const std::uint32_t* pixels = nullptr;
    int pitch = 0; // in pixels
    // The part of the texture that is drawn, in texels.
    int x = 0, y = 0, width = 0, height = 0;
};

// Where the source lands: the rectangle (x, y, width, height) in target pixels, turned by
// `angleDegrees` clockwise (y down) about its centre, the source mirrored inside it first when
// flipX or flipY.
struct PixelPlacement {
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    double angleDegrees = 0.0;
    bool flipX = false;
    bool flipY = false;
};

// Every pixel the placement can touch, with a pixel to spare on each side.
PixelBox BoundsOf(const PixelPlacement& placement);

// Colour and alpha modulation, 255 each for none.
struct PixelModulation {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool IsNone() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// `blend` false copies the source pixels as they are (an opaque texture); true blends them over
// the target: colour = src * srcA + dst * (1 - srcA), alpha = srcA + dstA * (1 - srcA).
void BlitPixels(const PixelTarget& target, const PixelSource& source, const PixelPlacement& placement,
                PixelModulation modulation, bool blend);

// Paints the placement's rectangle (flips do nothing) in one straight-alpha colour (0xAARRGGBB),
// blended as BlitPixels blends: a plain colour costs no texture and no texel reads.
void FillPixels(const PixelTarget& target, const PixelPlacement& placement, std::uint32_t colour);

} // namespace platform
