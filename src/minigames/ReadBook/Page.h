#pragma once

#include "platform/Sprite.h"

#include <string>

namespace game {

// One page of the bedtime book: its picture and the texts of its left and right halves.
struct Page {
    platform::Sprite image;
    std::string textLeft;
    std::string textRight;
};

} // namespace game
