#pragma once

// Helpers shared by the RenderDevice sources; not part of the engine's interface.

#include "platform/Color.h"
#include "platform/render/RenderDevice.h"

#include <SDL_render.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

inline SDL_Color ToSdlColor(Color c) {
    const auto byte = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

inline SDL_Vertex MakeVertex(glm::vec2 position, SDL_Color color, glm::vec2 uv = {}) {
    return SDL_Vertex{SDL_FPoint{position.x, position.y}, color, SDL_FPoint{uv.x, uv.y}};
}

// Maps the quad's own coordinates (s from its left side 0 to its right side 1, t from its bottom
// 0 to its top 1) to screen positions and texture coordinates. Exact for parallelograms.
class QuadMap {
public:
    QuadMap(const glm::vec2 corners[4], UvRect uv, bool flipX, bool flipY)
        : bl(corners[0]), tl(corners[1]), tr(corners[2]), br(corners[3]), uLeft(flipX ? uv.u1 : uv.u0),
          uRight(flipX ? uv.u0 : uv.u1), vBottom(flipY ? uv.v0 : uv.v1), vTop(flipY ? uv.v1 : uv.v0) {}

    glm::vec2 Position(glm::vec2 st) const {
        const glm::vec2 bottom = bl + (br - bl) * st.x;
        const glm::vec2 top = tl + (tr - tl) * st.x;
        return bottom + (top - bottom) * st.y;
    }
    glm::vec2 Uv(glm::vec2 st) const {
        return {uLeft + (uRight - uLeft) * st.x, vBottom + (vTop - vBottom) * st.y};
    }
    SDL_Vertex Vertex(glm::vec2 st, SDL_Color color) const { return MakeVertex(Position(st), color, Uv(st)); }

private:
    glm::vec2 bl, tl, tr, br;
    float uLeft, uRight, vBottom, vTop;
};

// Opaque textures carry SDL_BLENDMODE_NONE (a plain copy); under a translucent tint they blend for
// the one draw, since SDL ignores alpha modulation without blending.
class BlendUnderTint {
public:
    BlendUnderTint(SDL_Texture* texture, Color tint) : texture(texture) {
        if (ToSdlColor(tint).a < 255 && SDL_GetTextureBlendMode(texture, &mode) == 0 &&
            mode == SDL_BLENDMODE_NONE)
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        else
            this->texture = nullptr;
    }
    ~BlendUnderTint() {
        if (texture) SDL_SetTextureBlendMode(texture, mode);
    }
    BlendUnderTint(const BlendUnderTint&) = delete;
    BlendUnderTint& operator=(const BlendUnderTint&) = delete;

private:
    SDL_Texture* texture;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
};

// A quad whose sides meet at right angles: its centre, side lengths and turn (degrees, clockwise on
// screen as SDL counts it). `mirrored` when its corners run the other way round (a negative scale).
struct ScreenRectangle {
    glm::vec2 centre;
    float width;
    float height;
    double angleDegrees;
    bool mirrored;
};

inline std::optional<ScreenRectangle> RectangleOf(const glm::vec2 corners[4]) {
    const glm::vec2 bl = corners[0], tl = corners[1], tr = corners[2], br = corners[3];
    const glm::vec2 across = tr - tl, down = bl - tl;
    const float width = std::hypot(across.x, across.y), height = std::hypot(down.x, down.y);
    if (width < 1e-3f || height < 1e-3f) return std::nullopt;
    const float tolerance = 1e-3f * width * height;
    const glm::vec2 closing = br - bl - across; // zero for a parallelogram
    if (std::abs(across.x * down.x + across.y * down.y) > tolerance ||
        std::hypot(closing.x, closing.y) > 1e-3f)
        return std::nullopt;
    const bool mirrored = across.x * down.y - across.y * down.x < 0.0f;
    const glm::vec2 axis = mirrored ? -across : across;
    double angle = std::atan2(double(axis.y), double(axis.x)) * 180.0 / 3.14159265358979323846;
    if (std::abs(angle) < 1e-4) angle = 0.0;
    return ScreenRectangle{(tl + br) * 0.5f, width, height, angle, mirrored};
}

} // namespace platform
