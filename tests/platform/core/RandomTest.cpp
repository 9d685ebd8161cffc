#include "platform/Random.h"

#include <gtest/gtest.h>

#include <random>

using platform::Random;

// A seed plays the same in every build: the integer ranges are drawn by the game's own mapping,
// which gives what this (the native) standard library's uniform distribution gives, for small
// ranges, large ones (the biased-case retry) and negative bounds alike.
TEST(Random, IntegerRangesDrawWhatTheNativeLibraryDraws) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 2},          {3, 6}, {-5, 5}, {0, 1000}, {-100000000, 100000000},
                          {0, 2147483647}, {7, 8}};
    for (const Case& c : cases) {
        Random::Seed(42);
        std::mt19937 reference(42);
        for (int i = 0; i < 2000; ++i) {
            const int expected = std::uniform_int_distribution<int>(c.min, c.max - 1)(reference);
            ASSERT_EQ(Random::Range(c.min, c.max), expected)
                << "range [" << c.min << ", " << c.max << ") draw " << i;
        }
    }
}
