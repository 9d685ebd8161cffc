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
// With `bestFit` the text shrinks (down to `minFontSize`) until all of it fits the rectangle,
// outline included; `fontSize` is then the largest it is drawn. With `outlineWidth` above 0 a
// rim of that many interface units in `outlineColor` runs round every letter (a light text on
// a light ground stays readable).
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 40;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    int minFontSize = 10;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;
};

} // namespace platform
