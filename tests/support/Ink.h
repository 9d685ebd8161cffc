#pragma once

#include "platform/PaintSurface.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace testing_support {

// Lays ink where inside(x, y) holds, within the columns x0..x1 and rows y0..y1 (clipped to the
// surface), anti-aliased by 4 x 4 supersampling, as an SVG outline looks once rasterised.
inline void InkWithin(platform::PaintSurface& s, int x0, int y0, int x1, int y1,
                      const std::function<bool(float, float)>& inside, platform::Rgba8 ink) {
    for (int y = std::max(y0, 0); y <= std::min(y1, s.Height() - 1); ++y) {
        for (int x = std::max(x0, 0); x <= std::min(x1, s.Width() - 1); ++x) {
            int hits = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    hits += inside(x + (i + 0.5f) / 4, y + (j + 0.5f) / 4);
            if (hits == 0) continue;
            const platform::Rgba8 p = s.GetPixel(x, y);
            const auto mix = [hits](int d, int c) {
                return std::uint8_t((d * (16 - hits) + c * hits + 8) / 16);
            };
            s.SetPixel(x, y, {mix(p.r, ink.r), mix(p.g, ink.g), mix(p.b, ink.b), 255});
        }
    }
}

// The same over the whole surface. Shared by the paint tests and the flood-fill benchmark.
inline void Ink(platform::PaintSurface& s, const std::function<bool(float, float)>& inside,
                platform::Rgba8 ink) {
    InkWithin(s, 0, 0, s.Width() - 1, s.Height() - 1, inside, ink);
}

} // namespace testing_support
