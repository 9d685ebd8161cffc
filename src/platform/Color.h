#pragma once

namespace platform {

// A colour with straight (not premultiplied) alpha, each channel within 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    bool operator==(const Color&) const = default;
};

} // namespace platform
