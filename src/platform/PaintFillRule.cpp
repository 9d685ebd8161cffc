#include "platform/PaintFillRule.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

FillShade::FillShade(Rgba8 seed, Rgba8 color)
    : seed(seed), color(color), shaded(!PaintSurface::IsBlack(seed)),
      ratioScale(shaded ? 256.0f / float(Dot(seed, seed)) : 0.0f) {}

Rgba8 FillShade::Region(Rgba8 p) const {
    if (p == seed || !shaded) return color;
    return Scaled(Ratio(p));
}

std::optional<Rgba8> FillShade::Fringe(Rgba8 p) const {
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

int FillShade::Ratio(Rgba8 p) const {
    return std::min(256, int(float(Dot(p, seed)) * ratioScale + 0.5f));
}

// Shades never get dark enough to count as outline, or a later fill would stop at them.
Rgba8 FillShade::Scaled(int t) const {
    const int brightest = std::max(std::max(color.r, color.g), color.b);
    if (brightest >= PaintSurface::kBlackThreshold) {
        t = std::max(t, (PaintSurface::kBlackThreshold * 256 + brightest - 1) / brightest);
    }
    const auto scale = [t](int c) { return std::uint8_t((c * t + 128) >> 8); };
    return {scale(color.r), scale(color.g), scale(color.b), color.a};
}

PaintFillRule::PaintFillRule(Rgba8 seed, Rgba8 color, bool paintOverBlack)
    : seed(seed), color(color), paintOverBlack(paintOverBlack), shade(seed, color), exact(Bits(seed)),
      flat(Bits(shade.Region(seed))) {}

// The new colour and its darker shades are all too far from the seed colour when the new colour is
// darker in some channel by more than the tolerance, or its alpha differs by more.
bool PaintFillRule::PaintedLeaveRegion() const {
    const int tol = PaintSurface::kFillTolerance;
    return color.r + tol < seed.r || color.g + tol < seed.g || color.b + tol < seed.b ||
           std::abs(color.a - seed.a) > tol;
}

} // namespace platform
