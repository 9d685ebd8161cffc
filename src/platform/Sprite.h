#pragma once

#include <string>

namespace platform {

// A sprite names an SVG file under assets/sprites, or one element of it: "file.svg#id".
// Empty means no sprite.
struct Sprite {
    std::string path;

    bool Empty() const { return path.empty(); }
    bool operator==(const Sprite&) const = default;
};

} // namespace platform
