#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

// The care levels make one day; each level's next button leads to the level after it, and the
// last one back to the main menu.
inline constexpr std::array<std::string_view, 8> kDayOrder{
    "Gameplay_Bathroom", "Gameplay_Lunch",    "Gameplay_Playground", "Gameplay_Playroom",
    "Gameplay_Learn",    "Gameplay_Birthday", "Gameplay_Sleep",      "MainScene",
};

// True when the game has a stage of that name (assets/stages/<name>.json in an asset folder).
bool StageExists(std::string_view name);

// The stage the next button of `level` opens: the level after it in the day, or "MainScene"
// when that stage is not part of the game yet. A stage that is no level of the day also leads
// to "MainScene", with a log line naming it.
std::string NextStageOfDay(std::string_view level);

} // namespace game
