#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// What a press in the studio does.
enum class SceneMode : int32_t {
    Draw = 0,      // a tap paints the tapped region
    Move = 1,      // objects from the objects panel are placed and moved
    Construct = 2, // as Move
    Puzzle = 3,    // puzzle pieces are dragged into the picture
    Menu = 4,      // no tool is active
};

// "Draw" for SceneMode::Draw, as spelled in the enumeration; "" outside it.
std::string_view NameOf(SceneMode mode);

} // namespace game
