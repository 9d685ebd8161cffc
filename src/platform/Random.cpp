#include "platform/Random.h"

#include <random>

namespace platform {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(12345u);
    return generator;
}
} // namespace

void Random::Seed(uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // 24 random bits map exactly onto [0, 1] in float steps, so both ends can come out.
    uint32_t bits = Generator()() >> 8;
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
    return min + (max - min) * t;
}

} // namespace platform
