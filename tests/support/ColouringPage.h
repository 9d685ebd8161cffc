#pragma once

#include "platform/PaintSurface.h"
#include "support/Ink.h"

#include <cmath>
#include <cstdint>

namespace testing_support {

// A colouring page as a picture looks once rasterised: white, with 48 closed dark outlines (rings,
// ellipses, boxes and wavy blobs) of many sizes that overlap into many regions, anti-aliased.
// Drawn for 512 x 384 and scaled to the size asked for; the same every time. The corner (4, 4)
// is in the background, the largest region.
inline platform::PaintSurface ColouringPage(int width, int height) {
    platform::PaintSurface s = platform::PaintSurface::Solid(width, height, {255, 255, 255, 255});
    const float kx = float(width) / 512.0f, ky = float(height) / 384.0f, k = std::min(kx, ky);
    std::uint32_t state = 12345u;
    const auto next = [&state](float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(state >> 8) / float(1u << 24);
    };
    const platform::Rgba8 ink{30, 20, 20, 255};
    for (int n = 0; n < 48; ++n) {
        const float r = next(10.0f, 60.0f) * k;
        const float cx = next(30.0f + r / k, 482.0f - r / k) * kx,
                    cy = next(30.0f + r / k, 354.0f - r / k) * ky;
        const float thick = next(1.5f, 3.5f) * k;
        const float aspect = next(0.6f, 1.0f);
        const int kind = n % 4;
        const auto inside = [=](float x, float y) {
            const float dx = x - cx, dy = y - cy;
            switch (kind) {
            case 0: // ring
                return std::abs(std::hypot(dx, dy) - r) <= thick / 2;
            case 1: // ellipse, by its distance scaled to the ring's
                return std::abs(std::hypot(dx, dy / aspect) - r) * aspect <= thick / 2;
            case 2: { // box
                const float d = std::min(r - std::abs(dx), r * aspect - std::abs(dy));
                return std::abs(d) <= thick / 2;
            }
            default: { // a blob whose radius waves around its centre
                const float edge = r + 0.15f * r * std::sin(7.0f * std::atan2(dy, dx));
                return std::abs(std::hypot(dx, dy) - edge) <= thick / 2;
            }
            }
        };
        const float reach = 1.2f * r + thick;
        InkWithin(s, int(cx - reach), int(cy - reach), int(cx + reach) + 1, int(cy + reach) + 1, inside, ink);
    }
    return s;
}

} // namespace testing_support
