// RenderDevice: images shown in part (fill amounts).
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderGeometry.h"

#include <glm/gtc/constants.hpp>

#include <optional>

namespace platform {
namespace {

// Where a ray from the quad's centre at `angle` (radians, t up) leaves the unit square.
glm::vec2 SquareEdgePoint(float angle) {
    const glm::vec2 dir{std::cos(angle), std::sin(angle)};
    const float scale = 0.5f / std::max(std::abs(dir.x), std::abs(dir.y));
    return glm::vec2{0.5f, 0.5f} + dir * scale;
}

float RadialStartAngle(int origin) {
    const float quarter = glm::half_pi<float>();
    switch (origin & 3) {
    case 1:
        return 0.0f; // right
    case 2:
        return quarter; // top
    case 3:
        return 2 * quarter; // left
    default:
        return -quarter; // bottom
    }
}

} // namespace

void RenderDevice::DrawTexturedQuadFilled(SDL_Texture* texture, const glm::vec2 corners[4], UvRect uv,
                                          Color tint, bool flipX, bool flipY, ImageFill fill) {
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    const QuadMap map(corners, uv, flipX, flipY);
    if (fill.method != FillMethod::Radial360 && RectangleOf(corners)) {
        // A band of a rectangle is a smaller rectangle showing part of the texture: drawn as
        // any other, without triangles.
        const bool fromFar = fill.origin == 1;
        const float lo = fromFar ? 1.0f - amount : 0.0f, hi = fromFar ? 1.0f : amount;
        const bool horizontal = fill.method == FillMethod::Horizontal;
        const auto st = [&](float along, float across) {
            return horizontal ? glm::vec2{along, across} : glm::vec2{across, along};
        };
        const glm::vec2 band[4] = {map.Position(st(lo, 0)), map.Position(st(lo, 1)), map.Position(st(hi, 1)),
                                   map.Position(st(hi, 0))};
        if (!texture) {
            DrawFilledQuad(band, tint);
            return;
        }
        // Corner 1 is the band's top-left, corner 3 its bottom-right: a reversed range flips.
        const glm::vec2 topLeft = map.Uv(st(lo, 1)), bottomRight = map.Uv(st(hi, 0));
        DrawTexturedQuad(texture, band, UvRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, tint);
        return;
    }
    const SDL_Color c = ToSdlColor(tint);
    std::optional<BlendUnderTint> blend;
    if (texture) blend.emplace(texture, tint);
    vertexScratch.clear();
    indexScratch.clear();
    if (fill.method == FillMethod::Radial360) {
        // A fan from the centre: the sweep's start, every square corner it passes, its end. The
        // corners sit 45 degrees past each side's middle, and the sweep always starts mid-side.
        const float sweep = amount * glm::two_pi<float>();
        const float direction = fill.clockwise ? -1.0f : 1.0f;
        const float start = RadialStartAngle(fill.origin);
        vertexScratch.push_back(map.Vertex({0.5f, 0.5f}, c));
        vertexScratch.push_back(map.Vertex(SquareEdgePoint(start), c));
        for (float phi = glm::quarter_pi<float>(); phi < sweep; phi += glm::half_pi<float>())
            vertexScratch.push_back(map.Vertex(SquareEdgePoint(start + direction * phi), c));
        vertexScratch.push_back(map.Vertex(SquareEdgePoint(start + direction * sweep), c));
        for (int i = 1; i + 1 < int(vertexScratch.size()); ++i)
            indexScratch.insert(indexScratch.end(), {0, i, i + 1});
    } else {
        // Keep the band [lo, hi] of s (horizontal) or t (vertical) on the origin's side.
        const bool fromFar = fill.origin == 1;
        const float lo = fromFar ? 1.0f - amount : 0.0f;
        const float hi = fromFar ? 1.0f : amount;
        const bool horizontal = fill.method == FillMethod::Horizontal;
        const auto st = [&](float along, float across) {
            return horizontal ? glm::vec2{along, across} : glm::vec2{across, along};
        };
        for (const glm::vec2 p : {st(lo, 0), st(lo, 1), st(hi, 1), st(hi, 0)})
            vertexScratch.push_back(map.Vertex(p, c));
        indexScratch.assign({0, 1, 2, 0, 2, 3});
    }
    Geometry(texture, vertexScratch, indexScratch);
}

} // namespace platform
