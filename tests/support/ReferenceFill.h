#pragma once

#include "platform/PaintFillRule.h"
#include "platform/PaintSurface.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace testing_support {

// The flood fill as its rule reads, pixel by pixel: the 4-connected region of joining pixels found
// by a plain search on the colours before the fill, every region pixel painted, every pixel outside
// it that touches it (8-connected) and does not join it given its edge colour.
inline platform::PaintSurface ReferenceFill(const platform::PaintSurface& before, int sx, int sy,
                                            platform::Rgba8 color) {
    const int w = before.Width(), h = before.Height();
    const platform::PaintFillRule rule(before.GetPixel(sx, sy), color, false);
    std::vector<char> region(std::size_t(w) * h, 0);
    std::vector<std::pair<int, int>> todo{{sx, sy}};
    region[std::size_t(sy) * w + sx] = 1;
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (!before.Contains(nx, ny) || region[std::size_t(ny) * w + nx]) continue;
            if (!rule.Joins(before.GetPixel(nx, ny))) continue;
            region[std::size_t(ny) * w + nx] = 1;
            todo.push_back({nx, ny});
        }
    }
    platform::PaintSurface after = before;
    const auto inRegion = [&](int x, int y) {
        return before.Contains(x, y) && region[std::size_t(y) * w + x];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            platform::Rgba8 p = before.GetPixel(x, y);
            if (inRegion(x, y)) {
                rule.Paint(p);
            } else if (!rule.Joins(p)) {
                bool touches = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        touches = touches || inRegion(x + dx, y + dy);
                if (touches) rule.Edge(p);
            }
            after.SetPixel(x, y, p);
        }
    return after;
}

} // namespace testing_support
