// RenderDevice: untextured shapes and the particle disc.
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderGeometry.h"

#include <SDL.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace platform {
namespace {

// Beyond this ratio of mitre length to half width, a sharp corner's spike is cut short.
constexpr float mitreLimit = 4.0f;
// Side of the square disc texture in texels, so the disc DiscTexture builds has its centre at 32
// and a radius of 32.
constexpr int discSize = 64;

// Unit direction turned a quarter: (1, 0) becomes (0, 1). The two points must differ, since
// normalising a zero vector divides by zero; DrawThickLine filters its path through DistinctPoints
// first.
glm::vec2 Normal(glm::vec2 from, glm::vec2 to) {
    const glm::vec2 d = glm::normalize(to - from);
    return {-d.y, d.x};
}

// Offset from an interior point to the outline on its left side, where two segments meet.
glm::vec2 MitreOffset(glm::vec2 n1, glm::vec2 n2, float halfWidth) {
    const glm::vec2 sum = n1 + n2;
    // Opposite normals cancel, so the sum has no direction to normalise.
    if (glm::dot(sum, sum) < 1e-6f) return n1 * halfWidth; // the line turns back on itself
    const glm::vec2 mitre = glm::normalize(sum);
    // Dividing by the cosine of half the turn keeps both edges at halfWidth from the line: a
    // right-angle turn has dot 0.707 and gives 1.41 * halfWidth. The cap takes over once the dot
    // drops below 0.25, a turn of roughly 151 degrees.
    const float length = std::min(halfWidth / glm::dot(mitre, n1), halfWidth * mitreLimit);
    return mitre * length;
}

void AppendQuad(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, glm::vec2 a, glm::vec2 b,
                glm::vec2 c, glm::vec2 d, SDL_Color color) {
    // Indices count from the vertices already present, so many quads and discs can share one
    // buffer and one Geometry call.
    const int base = int(vertices.size());
    for (const glm::vec2 p : {a, b, c, d})
        vertices.push_back(MakeVertex(p, color));
    // Split along the a-c diagonal, so the four points must run round the outline in order.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void AppendDiscFan(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, glm::vec2 centre,
                   float radius, SDL_Color color) {
    // About two segments per pixel of radius, within limits: radius 3 gets 12, radius 20 gets 40,
    // and 32 or more gets 64.
    const int segments = std::clamp(int(radius * 2.0f), 12, 64);
    const int base = int(vertices.size());
    vertices.push_back(MakeVertex(centre, color));
    // The inclusive end repeats the first rim point, so the last triangle can use base + i + 1
    // without wrapping.
    for (int i = 0; i <= segments; ++i) {
        const float angle = glm::two_pi<float>() * float(i) / float(segments);
        vertices.push_back(MakeVertex(centre + radius * glm::vec2{std::cos(angle), std::sin(angle)}, color));
    }
    for (int i = 1; i <= segments; ++i)
        indices.insert(indices.end(), {base, base + i, base + i + 1});
}

// Consecutive duplicate points have no direction; dropping them keeps normals defined.
void DistinctPoints(std::span<const glm::vec2> points, std::vector<glm::vec2>& out) {
    out.clear();
    // Each point is measured against the last one kept, not its neighbour in the input, so a run
    // of tiny steps still yields a point once it adds up.
    for (const glm::vec2 p : points)
        if (out.empty() || glm::distance(out.back(), p) > 1e-4f) out.push_back(p);
}

} // namespace

void RenderDevice::DrawFilledQuad(const glm::vec2 corners[4], Color color) {
    const auto rect = RectangleOf(corners);
    const SDL_Color c = ToSdlColor(color);
    if (rect && FillOwnPixels(*rect, c)) return;
    if (rect && rect->angleDegrees == 0.0) {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        const SDL_FRect area{rect->centre.x - rect->width * 0.5f, rect->centre.y - rect->height * 0.5f,
                             rect->width, rect->height};
        SDL_RenderFillRectF(renderer, &area);
        const SDL_FPoint span[2] = {{area.x, area.y}, {area.x + area.w, area.y + area.h}};
        DamagePoints(span, 2, sizeof(SDL_FPoint), 0.0f);
        return;
    }
    DrawPolygon(std::span<const glm::vec2>(corners, 4), color);
}

void RenderDevice::DrawPolygon(std::span<const glm::vec2> points, Color color) {
    if (points.size() < 3) return;
    const SDL_Color c = ToSdlColor(color);
    vertexScratch.clear();
    indexScratch.clear();
    for (const glm::vec2 p : points)
        vertexScratch.push_back(MakeVertex(p, c));
    // n points give n - 2 triangles; five points give 0-1-2, 0-2-3 and 0-3-4.
    for (int i = 1; i + 1 < int(points.size()); ++i)
        indexScratch.insert(indexScratch.end(), {0, i, i + 1});
    Geometry(nullptr, vertexScratch, indexScratch);
}

void RenderDevice::DrawThickLine(std::span<const glm::vec2> points, float width, Color color, LineJoin join) {
    std::vector<glm::vec2>& path = pointScratch;
    DistinctPoints(points, path);
    // Points that all coincide collapse to one, so they draw nothing, even with Round joins.
    if (path.size() < 2 || width <= 0.0f) return;
    const SDL_Color c = ToSdlColor(color);
    const float half = width * 0.5f;
    vertexScratch.clear();
    indexScratch.clear();
    if (join == LineJoin::Round) {
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            const glm::vec2 n = Normal(path[i], path[i + 1]) * half;
            AppendQuad(vertexScratch, indexScratch, path[i] + n, path[i + 1] + n, path[i + 1] - n,
                       path[i] - n, c);
        }
        // The discs cover the two ends as well, giving round caps, while a Mitre line ends flat.
        for (const glm::vec2 p : path)
            AppendDiscFan(vertexScratch, indexScratch, p, half, c);
    } else {
        // One strip: each point contributes its left and right outline points.
        for (std::size_t i = 0; i < path.size(); ++i) {
            // The first point borrows the first segment's normal and the last reuses its previous
            // one, so both ends get a plain perpendicular offset.
            const glm::vec2 nPrev = Normal(path[i == 0 ? 0 : i - 1], path[i == 0 ? 1 : i]);
            const glm::vec2 nNext = i + 1 < path.size() ? Normal(path[i], path[i + 1]) : nPrev;
            const glm::vec2 offset = MitreOffset(nPrev, nNext, half);
            vertexScratch.push_back(MakeVertex(path[i] + offset, c));
            vertexScratch.push_back(MakeVertex(path[i] - offset, c));
        }
        for (int i = 0; i + 1 < int(path.size()); ++i) {
            // Point i owns vertices 2i and 2i + 1; for i = 1 the triangles are 2-4-5 and 2-5-3.
            const int l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
            indexScratch.insert(indexScratch.end(), {l0, l1, r1, l0, r1, r0});
        }
    }
    Geometry(nullptr, vertexScratch, indexScratch);
}

// The texture is stretched to the diameter, so the soft rim scales too: at radius 64 it is about
// two pixels wide.
void RenderDevice::DrawCircle(glm::vec2 centre, float radius, Color color) {
    if (radius <= 0.0f) return;
    SDL_Texture* texture = DiscTexture();
    const auto corners = RectCorners(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
    DrawTexturedQuad(texture, corners.data(), UvRect{}, color);
}

// White disc with a one-texel soft rim; tinted per particle.
SDL_Texture* RenderDevice::DiscTexture() {
    if (disc) return disc;
    std::vector<std::uint8_t> rgba(discSize * discSize * 4);
    const float centre = discSize * 0.5f;
    for (int y = 0; y < discSize; ++y)
        for (int x = 0; x < discSize; ++x) {
            // Measured from the texel's middle, hence the half offsets.
            const float d = glm::length(glm::vec2{x + 0.5f, y + 0.5f} - centre);
            // Opaque up to distance 31, fading to nothing at 32; 31.5 gives 0.5, stored as 128.
            const float alpha = std::clamp(centre - d, 0.0f, 1.0f);
            std::uint8_t* p = &rgba[(y * discSize + x) * 4];
            // White even where transparent, so linear filtering at the rim mixes in no dark colour
            // and the tint comes through unchanged.
            p[0] = p[1] = p[2] = 255;
            p[3] = std::uint8_t(std::lround(alpha * 255.0f));
        }
    disc = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, discSize, discSize);
    // A failure is not remembered: disc stays null and the next call tries again.
    if (!disc) return nullptr;
    SDL_UpdateTexture(disc, nullptr, rgba.data(), discSize * 4);
    SDL_SetTextureBlendMode(disc, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(disc, SDL_ScaleModeLinear);
    return disc;
}

} // namespace platform
