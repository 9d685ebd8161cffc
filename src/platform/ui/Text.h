#pragma once

#include "platform/ui/Graphic.h"

#include <string>

namespace platform {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text drawn inside the element's rectangle in the game's font, `fontSize` interface units
// high, placed by `alignment`; with `wrap` long lines break at spaces to fit the width.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 40;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.0f;
};

} // namespace platform
