#pragma once

#include "platform/Sprite.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One fairy-tale scene as authored for the scene list: its number, the names of its episodes and
// its picture. The studio finds episodes by numbers, so nothing reads these at run time.
struct SceneData {
    int32_t index = 0;
    std::vector<std::string> episodes;
    platform::Sprite sceneIcon;
};

} // namespace game
