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

bool FillShade::IsShade(Rgba8 q) const {
    if (q.a != color.a) return false;
    // The ratios t that give q's value in the colour's brightest channel form a short range
    // (a few values at most once that channel is bright); each is tried on the other channels.
    const std::uint8_t Rgba8::*channels[] = {&Rgba8::r, &Rgba8::g, &Rgba8::b};
    const std::uint8_t Rgba8::*brightest = channels[0];
    for (const auto channel : channels)
        if (color.*channel > color.*brightest) brightest = channel;
    const int c = color.*brightest;
    const int v = q.*brightest;
    int lo = darkestRatio, hi = 256;
    if (c == 0) {
        if (v != 0) return false;
    } else {
        // (c * t + 128) >> 8 == v  <=>  256 v - 128 <= c t <= 256 v + 127
        lo = std::max(lo, (256 * v - 128 + c - 1) / c);
        hi = std::min(hi, (256 * v + 127) / c);
    }
    for (int t = lo; t <= hi; ++t)
        if (Scaled(t) == q) return true;
    return false;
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
