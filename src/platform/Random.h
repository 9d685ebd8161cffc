#pragma once

#include <cstdint>

namespace platform {

// The game's seedable random source (one stream for the whole process).
class Random {
public:
    static void Seed(uint32_t seed);
    // An integer in [min, max): the maximum is excluded. Returns min when max <= min.
    static int Range(int min, int max);
    // A float in [min, max]: both ends included.
    static float Range(float min, float max);
};

} // namespace platform
