/*
 * Ties each sound's enumeration value to its text name, both for lookups in code and for the type
 * registration, from a single table.
 */
#include "shell/AudioName.h"

#include "platform/TypeBuilder.h"

namespace game {

namespace {

// The index is the enumeration value, so both lists must keep the same order: 7 is "ButtonClick".
constexpr std::string_view kNames[kAudioNameCount] = {
    "BabyChew",    "BabyCry",     "BabyGiggle",    "BabyLaugh",     "Blender",   "Blower",   "BookNextPage",
    "ButtonClick", "DropInWater", "GameplayDisco", "GameplayMusic", "LevelDone", "OpenBook", "Pop",
    "PourGrains",  "PourLiquid",  "RobotBroken",   "RobotIdle",     "Shower",    "Train",    "Wiping",
};

} // namespace

std::string_view NameOf(AudioName name) {
    const int i = static_cast<int>(name);
    return i >= 0 && i < kAudioNameCount ? kNames[i] : std::string_view();
}

REGISTER_TYPE(AudioName) {
    for (int i = 0; i < kAudioNameCount; ++i)
        type.Value(std::string(kNames[i]), static_cast<AudioName>(i));
}

} // namespace game
