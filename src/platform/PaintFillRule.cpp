#include "platform/PaintFillRule.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

FillShade::FillShade(Rgba8 seed, Rgba8 color)
    : seed(seed), color(color), shaded(!PaintSurface::IsBlack(seed)),
      ratioScale(shaded ? 256.0f / float(Dot(seed, seed)) : 0.0f), darkestRatio(DarkestRatio(color)) {}

int FillShade::DarkestRatio(Rgba8 color) {
    const int brightest = std::max(std::max(color.r, color.g), color.b);
    if (brightest < PaintSurface::kBlackThreshold) return 0;
    return (PaintSurface::kBlackThreshold * 256 + brightest - 1) / brightest;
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
