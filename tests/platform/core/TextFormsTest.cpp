/*
 * Checks the text forms of values and log lines, and the seeded random numbers. The random tests
 * seed, draw, seed again and compare, because the seed is shared state that each comparison has to
 * set anew.
 */
#include "Harness.h"

#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Random.h"

using namespace platform;

namespace {

TEST(TextForms, LogLinesUseTheGameTextForms) {
    // Floats are written without trailing zeros, while colour parts and log times have three
    // decimals, so 12.3456 becomes 12.346.
    struct Case {
        std::string got, want;
    } cases[] = {
        {FormatBool(true), "True"},
        {FormatBool(false), "False"},
        {FormatFloat(0.6f), "0.6"},
        {FormatFloat(1.0f), "1"},
        {FormatFloat(0.1f + 0.2f), "0.3"},
        {FormatFloat(-2.5f), "-2.5"},
        {FormatColor({1, 0, 0, 1}), "RGBA(1.000, 0.000, 0.000, 1.000)"},
        {FormatColor({0.5f, 0.25f, 1, 0}), "RGBA(0.500, 0.250, 1.000, 0.000)"},
        {Log::FormatLine({12.3456, LogLevel::Warning, "Disable Object"}), "12.346 W Disable Object"},
        {Log::FormatLine({0, LogLevel::Error, "x"}), "0.000 E x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(TextForms, RandomRangesAndSeeds) {
    Random::Seed(7);
    std::vector<int> first;
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6) << "the maximum of an integer range is excluded";
        sawMin |= v == 3;
        if (i < 10) first.push_back(v);
    }
    EXPECT_TRUE(sawMin);
    Random::Seed(7);
    for (int v : first)
        EXPECT_EQ(Random::Range(3, 6), v) << "a seed repeats the stream";
    // An empty range gives its minimum, although the maximum is otherwise excluded.
    EXPECT_EQ(Random::Range(5, 5), 5);
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        float f = Random::Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f) << "the maximum of a float range is included";
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    // About 200 of the 200000 draws should fall this close to each end, so a miss means that the
    // range is not filled.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(TextForms, AStreamOfItsOwnFollowsTheSeedButNotOtherDraws) {
    auto draw = [](RandomStream& stream) {
        std::vector<int> values;
        for (int i = 0; i < 8; ++i)
            values.push_back(stream.Range(0, 1000));
        return values;
    };
    // Made before the first Seed, so a stream that already exists has to follow a later seed.
    RandomStream gate("Gate");
    Random::Seed(7);
    const std::vector<int> quiet = draw(gate);

    // The first draw moved the gate stream on by eight values, so seeding must also take it back
    // to its start.
    Random::Seed(7);
    for (int i = 0; i < 50; ++i)
        Random::Range(0, 10); // a stage that draws more
    EXPECT_EQ(draw(gate), quiet) << "other draws moved the stream";

    RandomStream other("Other");
    Random::Seed(7);
    EXPECT_NE(draw(other), quiet) << "two names share one stream";
    Random::Seed(8);
    EXPECT_NE(draw(gate), quiet) << "a new seed left the stream where it was";
    EXPECT_EQ(gate.Range(4, 4), 4);
}

} // namespace
