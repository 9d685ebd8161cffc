#include "AllocationCounter.h"
#include "LunchScenario.h"
#include "RealStage.h"
#include "SourcePaths.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Stages.h"
#include "platform/ads/AdsSdk.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/EventSystem.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

using bench::kStages;
constexpr int kLunch = bench::StageIndex("Gameplay_Lunch");
static_assert(kLunch >= 0, "the lunch level is a shipped stage");

void Prepare() {
    Log::SetStderr(false);
    Engine& engine = Engine::Get();
    engine.Reset();
    // The game's own assets first, so that no fixture stands in for a real stage or template.
    Assets::SetRoots({FAIRYTALE_ASSETS_DIR, FAIRYTALE_ASSETS_DIR "/../tests/fixtures"});
    AudioSystem::Install(true);
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    engine.AddSystem(std::make_unique<EventSystem>());
    engine.AddSystem(std::make_unique<AnimationSystem>());
    // The ads network answers late, so the interstitial intro keeps filling its bar.
    AdsSdk::Install(AdsProfile::Slow, true);
}

// Building a stage from its file, with the templates it uses already parsed once (the cache
// holds them for the whole run, as in the game).
void BM_StageLoad(benchmark::State& state) {
    Prepare();
    const char* name = kStages[state.range(0)];
    state.SetLabel(name);
    Resources::Clear();
    for (auto _ : state)
        benchmark::DoNotOptimize(Stages::Build(name));
    Engine::Get().Reset();
}
BENCHMARK(BM_StageLoad)->DenseRange(0, bench::kStageCount - 1)->Unit(benchmark::kMillisecond);

// The engine and game logic of one frame of a stage (no drawing).
void BM_StageLogicFrame(benchmark::State& state) {
    Prepare();
    const char* name = kStages[state.range(0)];
    state.SetLabel(name);
    Engine& engine = Engine::Get();
    if (!Stages::Load(name)) {
        state.SkipWithError("the stage did not load");
        return;
    }
    engine.SwitchStageNow();
    // Past the opening (the baby coming in, the first toys settling), which may still meet new
    // contacts and grow the physics' lists once.
    for (int i = 0; i < 120; ++i)
        engine.StepFrame(1.0f / 60.0f);
    std::string error;
    if (state.range(0) == kLunch && !bench::StartLunchDrag(error)) {
        state.SkipWithError(error.c_str());
        engine.Reset();
        return;
    }
    const float fillBefore = bench::LunchSpoonFill();
    const size_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state)
        engine.StepFrame(1.0f / 60.0f);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocationsBefore) /
                           static_cast<double>(state.iterations()));
    if (state.range(0) == kLunch) {
        state.counters["fill"] = bench::LunchSpoonFill();
        if (!(bench::LunchSpoonFill() > fillBefore))
            state.SkipWithError("the spoon's progress bar stopped filling");
    }
    engine.Reset();
}
BENCHMARK(BM_StageLogicFrame)
    ->Arg(bench::StageIndex("MainScene"))
    ->Arg(bench::StageIndex("ChooseBaby"))
    ->Arg(bench::StageIndex("Gameplay_Playroom"))
    ->Arg(bench::StageIndex("Gameplay_Playground"))
    ->Arg(bench::StageIndex("Gameplay_Birthday"))
    ->Arg(bench::StageIndex("Gameplay_Bathroom"))
    ->Arg(bench::StageIndex("Gameplay_Sleep"))
    ->Arg(bench::StageIndex("Gameplay_Learn"))
    ->Arg(bench::StageIndex("InteractionLab"))
    ->Arg(bench::StageIndex("ItemLocks"))
    ->Unit(benchmark::kMicrosecond);
// Ten seconds of the interstitial intro's bar, well inside its fifteen-second wait.
BENCHMARK(BM_StageLogicFrame)
    ->Arg(bench::StageIndex("IntroInterstitial"))
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);
// The lunch level with the spoon held on the baby's mouth, its bar filling, under the open
// magic-potion pop-up.
BENCHMARK(BM_StageLogicFrame)->Arg(kLunch)->Iterations(3000)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// From an empty engine to the end of the first frame of the first stage at the game's default
// size: the off-screen renderer made, every system installed, the stage loaded and its first
// frame drawn. The sprite and text caches start empty, as they do at launch.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Resources::Clear();
        auto device = bench::InstallGameWithRenderer(state);
        if (!device) return;
        if (!bench::EnterStage("Intro", 1)) {
            state.SkipWithError("the first stage did not load");
            return;
        }
        state.PauseTiming();
        Engine::Get().Reset(); // the renderer goes before its device
        device.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace
