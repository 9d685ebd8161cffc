#include "platform/Random.h"

namespace platform {

namespace {
constexpr uint32_t kDefaultSeed = 12345u;

struct Source {
    std::mt19937 generator{kDefaultSeed};
    uint32_t seed = kDefaultSeed;
    uint32_t seedCount = 0;
};

Source& TheSource() {
    static Source source;
    return source;
}

// A value in [min, max): the generator's 32 bits times the range, the high half, retried in the
// rare biased case (Lemire's method). Spelled out rather than std::uniform_int_distribution, whose
// numbers each standard library draws its own way, so that a seed plays the same in every build;
// these are the numbers the native build has always drawn.
int UniformInt(std::mt19937& generator, int min, int max) {
    if (max <= min) return min;
    const auto range = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    uint64_t product = uint64_t(static_cast<uint32_t>(generator())) * range;
    auto low = static_cast<uint32_t>(product);
    if (low < range) {
        const uint32_t threshold = static_cast<uint32_t>(-range) % range;
        while (low < threshold) {
            product = uint64_t(static_cast<uint32_t>(generator())) * range;
            low = static_cast<uint32_t>(product);
        }
    }
    return min + static_cast<int>(product >> 32);
}

uint32_t NameHash(std::string_view name) {
    uint32_t hash = 2166136261u; // FNV-1a
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}
} // namespace

void Random::Seed(uint32_t seed) {
    Source& source = TheSource();
    source.generator.seed(seed);
    source.seed = seed;
    // Counts a repeat of the same seed too, so streams restart then as well.
    ++source.seedCount;
}

uint32_t Random::CurrentSeed() {
    return TheSource().seed;
}

uint32_t Random::SeedCount() {
    return TheSource().seedCount;
}

int Random::Range(int min, int max) {
    return UniformInt(TheSource().generator, min, max);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // 24 random bits map exactly onto [0, 1] in float steps, so both ends can come out.
    uint32_t bits = TheSource().generator() >> 8;
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
    return min + (max - min) * t;
}

RandomStream::RandomStream(std::string_view name) : salt_(NameHash(name)) {}

std::mt19937& RandomStream::Generator() {
    // The flag covers a draw before any seeding, when both counts are still 0.
    if (!seeded_ || seededAt_ != Random::SeedCount()) {
        generator_.seed(Random::CurrentSeed() ^ salt_);
        seededAt_ = Random::SeedCount();
        seeded_ = true;
    }
    return generator_;
}

int RandomStream::Range(int min, int max) {
    return UniformInt(Generator(), min, max);
}

} // namespace platform
