// Advancing many animation controllers one frame, and proof that a steady frame allocates nothing.
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

using namespace platform;

// Two tracks (position and rotation) on a looping one-second clip.
std::shared_ptr<AnimationControllerAsset> LoopingAsset() {
    auto asset = std::make_shared<AnimationControllerAsset>();
    LoadContext ctx("animations/Bench.json");
    asset->ReadCustom(nlohmann::json::parse(R"({
        "clips": [{"name": "Bob", "length": 1, "tracks": [
            {"property": "position", "keys": [{"t": 0, "v": [0, 0]}, {"t": 0.5, "v": [0, 1]}, {"t": 1, "v": [0, 0]}]},
            {"property": "rotation", "keys": [{"t": 0, "v": -10}, {"t": 0.5, "v": 10}, {"t": 1, "v": -10}]}]}],
        "layers": [{"name": "Base", "defaultState": "Bob",
                    "states": [{"name": "Bob", "clip": "Bob", "loop": true}]}]})"),
                      ctx);
    return asset;
}

// Proves as well as times: the run is marked as an error if the measured frames allocate or if the
// allocation counter never moves. The log is silenced for the run and switched back on at the end.
void BM_AnimatorAdvance(benchmark::State& state) {
    Log::SetStderr(false);
    Engine& engine = Engine::Get();
    engine.Reset();
    AnimationSystem* system = engine.AddSystem(std::make_unique<AnimationSystem>());
    auto asset = LoopingAsset();
    // Read before the objects are built, so that building them must move the counter; the check
    // after the loop relies on this.
    std::size_t setupStart = bench::AllocationCount();
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject* object = SceneObject::Create("Animated");
        // Kept inactive until the asset and the start state are set, so that activation finds a
        // fully configured controller.
        object->SetActive(false);
        auto* controller = object->AddComponent<AnimationController>();
        controller->controller = asset;
        // Spreads the controllers over ten points of the one-second clip, so they don't all sample
        // the same keys: i = 13 gives 13 % 10 / 10 = 0.3.
        controller->Play("Bob", 0, static_cast<float>(i % 10) / 10.0f);
        object->SetActive(true);
    }
    constexpr float kFrame = 1.0f / 60.0f;
    system->Animate(kFrame); // enters the states and binds the tracks
    system->Animate(kFrame);
    // Read after the two warm-up frames, so their one-time allocations stay out of the result.
    std::size_t before = bench::AllocationCount();
    for (auto _ : state)
        system->Animate(kFrame);
    std::size_t allocations = bench::AllocationCount() - before;
    state.counters["allocations"] = static_cast<double>(allocations);
    // If even the set-up left the count unchanged, a result of zero would prove nothing, so this
    // is tested before the steady frames are judged.
    if (bench::AllocationCount() == setupStart)
        state.SkipWithError("allocations are not being counted");
    else if (allocations > 0)
        state.SkipWithError("a steady animation frame allocated");
    engine.Reset();
    Log::SetStderr(true);
}

} // namespace

BENCHMARK(BM_AnimatorAdvance)->Arg(1000);
