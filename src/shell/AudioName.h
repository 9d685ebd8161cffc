#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// Every sound of the game. A value's name is also the name of the sound manager's child object
// that plays it.
enum class AudioName : int32_t {
    BabyChew,
    BabyCry,
    BabyGiggle,
    BabyLaugh,
    Blender,
    Blower,
    BookNextPage,
    ButtonClick,
    DropInWater,
    GameplayDisco,
    GameplayMusic,
    LevelDone,
    OpenBook,
    Pop,
    PourGrains,
    PourLiquid,
    RobotBroken,
    RobotIdle,
    Shower,
    Train,
    Wiping,
};

inline constexpr int kAudioNameCount = 21;

// "ButtonClick" for AudioName::ButtonClick; "" for a value outside the enumeration.
std::string_view NameOf(AudioName name);

} // namespace game
