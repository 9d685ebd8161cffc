#pragma once

#include "platform/Color.h"

#include <algorithm>
#include <cmath>

namespace testing_support {

// Relative luminance of an sRGB colour (0 black .. 1 white), as accessibility guidelines define it.
inline float Luminance(const platform::Color& c) {
    auto channel = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

// The contrast ratio of two colours: 1 (the same) to 21 (black on white).
inline float ContrastRatio(const platform::Color& a, const platform::Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

} // namespace testing_support
