#pragma once

#include "platform/PaintSurface.h"

#include <cstdint>
#include <functional>

namespace testing_support {

// Lays ink where inside(x, y) holds, anti-aliased by 4 x 4 supersampling, as an SVG outline
// looks once rasterised. Shared by the paint tests and the flood-fill benchmark.
inline void Ink(platform::PaintSurface& s, const std::function<bool(float, float)>& inside,
                platform::Rgba8 ink) {
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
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

} // namespace testing_support
