#pragma once

#include "platform/Color.h"
#include "platform/DataAsset.h"

#include <cstdint>
#include <vector>

namespace game {

// A scene's colours in display order, and the one selected when the palette is shown.
class ColorPalette : public platform::DataAsset {
public:
    int32_t defaultColorIndex = 0;
    std::vector<platform::Color> colors;

    // Whether the palette can be shown: at least one colour and a default inside the list.
    // Otherwise `problem` says what is wrong.
    bool IsUsable(std::string& problem) const;
};

} // namespace game
