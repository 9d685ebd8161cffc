#pragma once

#include <cstdint>
#include <random>
#include <string_view>

namespace platform {

// The game's seedable random source (one stream for the whole process).
class Random {
public:
    static void Seed(uint32_t seed);
    // An integer in [min, max): the maximum is excluded. Returns min when max <= min.
    static int Range(int min, int max);
    // A float in [min, max]: both ends included.
    static float Range(float min, float max);

    // The seed given last (12345 before any), and how many times one was given.
    static uint32_t CurrentSeed();
    static uint32_t SeedCount();
};

// A random stream of its own, for draws that must not move when other code draws more or less
// (a question whose answer a scripted play knows from the run's seed alone). It starts from the
// run's seed and its name, and starts again whenever the run is seeded anew.
class RandomStream {
public:
    explicit RandomStream(std::string_view name);
    // As Random::Range: [min, max), min when max <= min.
    int Range(int min, int max);

private:
    std::mt19937& Generator();

    uint32_t salt_;
    uint32_t seededAt_ = 0;
    bool seeded_ = false;
    std::mt19937 generator_;
};

} // namespace platform
