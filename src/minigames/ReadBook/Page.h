#pragma once

#include "platform/Sprite.h"

#include <string>

namespace game {

// One page of the bedtime book: its picture and the texts of its left and right halves. With a
// `key`, the texts are the catalogue's "<key>.left" and "<key>.right" in the language in use.
struct Page {
    platform::Sprite image;
    std::string textLeft;
    std::string textRight;
    std::string key;
};

} // namespace game
