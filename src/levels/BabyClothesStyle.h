#pragma once

#include <cstdint>

namespace game {

// How BabyCharacter::SetBabyClothes dresses the baby.
enum class BabyClothesStyle : int32_t { Naked = 0, Sleep = 1, Lunch = 2, Play = 3 };

} // namespace game
