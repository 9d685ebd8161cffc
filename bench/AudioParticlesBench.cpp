/*
 * Times one engine frame of eight looping particle emitters with eight looping sounds and reports
 * the heap allocations per frame. The scene is built and run to its steady state first, so that
 * the timed frames neither start effects nor grow particle counts.
 */
#include "AllocationCounter.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/particles/ParticleEmitter.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

// A busy effects frame: looping emitters at their steady particle count and looping sounds.
void BuildEffects() {
    Engine::Get().Reset();
    Log::SetStderr(false);
    AudioSystem::Install(true);
    for (int i = 0; i < 8; ++i) {
        SceneObject* o = SceneObject::Create("Fx" + std::to_string(i));
        // Activation waits until both components are filled in, since both are set to play on
        // creation.
        o->SetActive(false);
        auto* e = o->AddComponent<ParticleEmitter>();
        e->rate = 60.0f;
        e->burstCount = 5;
        e->lifetime = 1.0f;
        e->gravity = {0.0f, -300.0f};
        e->looping = true;
        e->playOnCreate = true;
        auto* s = o->AddComponent<AudioSource>();
        s->clip = "Shower";
        s->loop = true;
        s->playOnCreate = true;
        o->SetActive(true);
    }
    // 120 frames of 1/60 s make two seconds, twice the particle lifetime of 1 s, so by then
    // particles expire as fast as new ones appear.
    for (int i = 0; i < 120; ++i)
        Engine::Get().StepFrame(1.0f / 60.0f); // reach the steady state
}

void BM_EffectsFrame(benchmark::State& state) {
    BuildEffects();
    size_t allocations = 0;
    for (auto _ : state) {
        size_t before = bench::AllocationCount();
        Engine::Get().StepFrame(1.0f / 60.0f);
        allocations += bench::AllocationCount() - before;
    }
    // The sum over all iterations is divided here by hand, so the counter is a plain average that
    // may be a fraction.
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    Engine::Get().Reset();
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
