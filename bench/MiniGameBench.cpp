// The pop-up mini-games open over their fixture stages, in a steady frame: the tutorial hand
// demonstrating its step (the potion's drag moves along its path, the cooking's tap pulses), the pot
// or the missions idle, the pointer resting on the pop-up. The real lunch level's frame with a pop-up
// open is measured with the level's stage; these isolate the pop-ups.
#include "AllocationCounter.h"
#include "RealStage.h"

#include "minigames/PopUpGame.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/ui/CanvasGroup.h"

#include <benchmark/benchmark.h>

namespace {

struct PopUpStage {
    const char* stage;
    const char* restOn; // where the pointer rests
};
const PopUpStage kPopUps[] = {
    {"MiniGameMagicPotion",
     "Canvas/PopUps/PopUpMagicPotion/AnimationHolder/MagicPotion/Gameplay/Potions/Bottle0"},
    {"MiniGameCooking", "Canvas/PopUps/PopUpCooking/AnimationHolder/Cooking/Stove/Switch"},
    {"MiniGameMilk", "Canvas/PopUps/PopUpMilk/AnimationHolder/PrepareMilk/Items/Kettle"},
    {"MiniGameMatchTheColor", "Canvas/PopUps/PopUpMatchTheColor/AnimationHolder/Body/AnimationHolder/"
                              "BookHolder/AnimationHolder/Fruits/"
                              "Apple"},
    {"MiniGamePuzzle", "Canvas/PopUps/PopUpPuzzle/AnimationHolder/Body/PiecesHolder/Piece5"},
};

// Engine and game logic of one frame with the pop-up open (no drawing); the allocations counter
// is the number of heap allocations in 600 steady frames (ten seconds: several of the hand's
// demonstrations).
void BM_MiniGamePopUpFrame(benchmark::State& state) {
    const PopUpStage& p = kPopUps[state.range(0)];
    state.SetLabel(p.stage);
    bench::InstallGame(nullptr, true);
    if (!bench::EnterStage(p.stage, 180) || !bench::RestPointerOn(p.restOn)) {
        state.SkipWithError("the pop-up did not open, or the pointer is not on it");
        return;
    }
    platform::Engine& engine = platform::Engine::Get();
    for (int i = 0; i < 60; ++i)
        engine.StepFrame(1.0f / 60.0f);
    const size_t before = bench::AllocationCount();
    for (int i = 0; i < 600; ++i)
        engine.StepFrame(1.0f / 60.0f);
    state.counters["allocations"] = static_cast<double>(bench::AllocationCount() - before);
    for (auto _ : state)
        bench::MeasuredFrame();
    engine.Reset();
}
BENCHMARK(BM_MiniGamePopUpFrame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// Building each pop-up's fixture stage from its file (the pop-up template included).
void BM_MiniGamePopUpLoad(benchmark::State& state) {
    const PopUpStage& p = kPopUps[state.range(0)];
    state.SetLabel(p.stage);
    bench::InstallGame(nullptr, true);
    platform::Resources::Clear();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::Stages::Build(p.stage));
    platform::Engine::Get().Reset();
}
BENCHMARK(BM_MiniGamePopUpLoad)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The games' canvas-group fade: one round is one frame (a 0.01 s wait at 60 frames a second).
// Each iteration is a whole slow fade-out (101 rounds); the allocations counter is the number of
// heap allocations of all the rounds after the first, which must be none.
void BM_PopUpFadeRounds(benchmark::State& state) {
    bench::InstallGame(nullptr);
    platform::Engine& engine = platform::Engine::Get();
    platform::SceneObject* object = platform::SceneObject::Create("Game");
    auto* group = object->AddComponent<platform::CanvasGroup>();
    size_t allocations = 0;
    for (auto _ : state) {
        group->alpha = 1.0f;
        group->StartSequence("FadeOut", game::FadeCanvasGroup(group, game::kFadeOutSlow));
        const size_t before = bench::AllocationCount();
        while (group->alpha > 0.0f)
            engine.StepFrame(1.0f / 60.0f);
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    engine.Reset();
}
BENCHMARK(BM_PopUpFadeRounds)->Unit(benchmark::kMicrosecond);

} // namespace
