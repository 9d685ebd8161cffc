#pragma once

#include "platform/PaintSurface.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace platform {

// Recolours a pixel by how much darker than the seed colour it is, so that the soft edge of an
// outline keeps its gradient into the outline with the new colour instead of a pale ring.
class FillShade {
public:
    FillShade(Rgba8 seed, Rgba8 color);

    // Inline: a fill through a gradient shades nearly every pixel it paints.
    Rgba8 Region(Rgba8 p) const {
        if (p == seed || !shaded) return color;
        return Scaled(Ratio(p));
    }
    // The new colour of an edge pixel that lies between the seed colour and black.
    std::optional<Rgba8> Fringe(Rgba8 p) const {
        if (!shaded) return std::nullopt;
        const int t = Ratio(p);
        if (t >= 256) return std::nullopt;
        const auto off = [t](int channel, int seedChannel) {
            return std::abs(channel - ((seedChannel * t + 128) >> 8));
        };
        const int residual = std::max(std::max(off(p.r, seed.r), off(p.g, seed.g)), off(p.b, seed.b));
        if (residual > PaintSurface::kFringeTolerance) return std::nullopt;
        return Scaled(t);
    }

    // Whether q is the colour or one of the shades that Region and Fringe can give.
    bool IsShade(Rgba8 q) const;

private:
    static int Dot(Rgba8 p, Rgba8 q) { return p.r * q.r + p.g * q.g + p.b * q.b; }
    // Brightness of p relative to the seed in 1/256 steps, at most 256.
    int Ratio(Rgba8 p) const { return std::min(256, int(float(Dot(p, seed)) * ratioScale + 0.5f)); }
    // Shades never get dark enough to count as outline, or a later fill would stop at them.
    Rgba8 Scaled(int t) const {
        t = std::max(t, darkestRatio);
        const auto scale = [t](int c) { return std::uint8_t((c * t + 128) >> 8); };
        return {scale(color.r), scale(color.g), scale(color.b), color.a};
    }
    static int DarkestRatio(Rgba8 color);

    Rgba8 seed;
    Rgba8 color;
    bool shaded; // a black seed (allowed only when painting over black) has no shades
    float ratioScale;
    int darkestRatio; // the least ratio whose shade of the colour is still no outline
};

// What a flood fill from a seed does to each pixel, whatever order it visits them in: the
// 4-connected pixels that join the region around the seed are painted; each pixel outside it
// that touches it (8-connected) and does not join is an edge, where the anti-aliased fringe of
// an outline takes the new colour. Every decision is on the pixel's colour before the fill.
class PaintFillRule {
public:
    PaintFillRule(Rgba8 seed, Rgba8 color, bool paintOverBlack);

    bool Joins(Rgba8 p) const {
        if (Bits(p) == exact) return true;
        return MaxChannelDiff(p, seed) <= PaintSurface::kFillTolerance &&
               (paintOverBlack || !PaintSurface::IsBlack(p));
    }
    void Paint(Rgba8& p) const { p = Bits(p) == exact ? FromBits(flat) : shade.Region(p); }
    void Edge(Rgba8& p) const {
        if (!paintOverBlack && PaintSurface::IsBlack(p)) return;
        if (const auto fringe = shade.Fringe(p)) p = *fringe;
    }
    // True when every colour the fill paints is too far from the seed colour to join the region,
    // so that a painted pixel never looks unpainted.
    bool PaintedLeaveRegion() const;
    // Whether a pixel of this colour may have been painted by the fill (as region or as edge).
    // When not, a pixel of it is one the fill has not reached yet, whatever its mask says.
    bool MayBePainted(std::uint32_t bits) const { return bits == flat || shade.IsShade(FromBits(bits)); }

    // A pixel as the 32 bits it is stored in, to compare and store whole pixels.
    static std::uint32_t Bits(Rgba8 c) { return std::bit_cast<std::uint32_t>(c); }
    static Rgba8 FromBits(std::uint32_t v) { return std::bit_cast<Rgba8>(v); }

    Rgba8 seed;
    Rgba8 color;
    bool paintOverBlack;
    FillShade shade;
    std::uint32_t exact; // the seed colour's bits: most of a region is exactly this
    std::uint32_t flat;  // and what it becomes

private:
    static int MaxChannelDiff(Rgba8 p, Rgba8 q) {
        const int dr = std::abs(p.r - q.r);
        const int dg = std::abs(p.g - q.g);
        const int db = std::abs(p.b - q.b);
        const int da = std::abs(p.a - q.a);
        return std::max(std::max(dr, dg), std::max(db, da));
    }
};

} // namespace platform
