#include "RealStage.h"
#include "SourcePaths.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Stages.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <utility>

using namespace platform;

namespace {

// One whole frame (logic and drawing) of the fixture stage that holds every kind of drawable.
void BM_RenderFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Log::SetStderr(false);
    Engine& engine = Engine::Get();
    engine.Reset();
    Assets::SetRoots({FAIRYTALE_ASSETS_DIR "/../tests/fixtures", FAIRYTALE_ASSETS_DIR});
    Screen::SetSize(1280, 720);
    std::string error;
    auto device = RenderDevice::CreateHeadless(1280, 720, error);
    if (!device) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine.AddSystem(std::make_unique<EventSystem>());
    engine.AddSystem(std::make_unique<SceneRenderer>(*device));
    if (!Stages::Load("RenderFixture")) {
        state.SkipWithError("RenderFixture did not load");
        return;
    }
    for (int i = 0; i < 3; ++i)
        engine.StepFrame(1.0f / 60.0f); // every texture made once
    for (auto _ : state)
        engine.StepFrame(1.0f / 60.0f);
    engine.Reset();
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// One whole frame of the real main menu at the game's default size, every system installed and
// the pointer resting on a baby.
void BM_RenderFrameMainMenu(benchmark::State& state) {
    auto device = bench::InstallGameWithRenderer(state);
    if (!device) return;
    if (!bench::EnterStage("MainScene", 120) || !bench::RestPointerOn("Canvas/Content/PeekBoy")) {
        state.SkipWithError("the main menu did not load");
        return;
    }
    Engine& engine = Engine::Get();
    for (int i = 0; i < 3; ++i)
        engine.StepFrame(1.0f / 60.0f);
    for (auto _ : state)
        bench::MeasuredFrame();
    engine.Reset();
}
BENCHMARK(BM_RenderFrameMainMenu)->Name("BM_RenderFrame/1920x1080")->Unit(benchmark::kMillisecond);

// One whole frame of each of the game's own stages, two seconds in, at the game's default size
// and at 1280x720, with every system installed; the studio shows its puzzle, the lunch level its
// kitchen with the baby.
void BM_StageRenderFrame(benchmark::State& state) {
    const char* name = bench::kStages[state.range(0)];
    const int width = int(state.range(1)), height = int(state.range(2));
    state.SetLabel(name);
    auto device = bench::InstallGameWithRenderer(state, false, width, height);
    if (!device) return;
    if (!bench::EnterStage(name, 120)) {
        state.SkipWithError("the stage did not load");
        Engine::Get().Reset();
        return;
    }
    for (auto _ : state)
        bench::MeasuredFrame();
    Engine::Get().Reset();
}
void StageRenderFrameArgs(benchmark::internal::Benchmark* b) {
    for (int stage = 0; stage < bench::kShippedStages; ++stage)
        for (auto [width, height] : {std::pair{bench::kGameWidth, bench::kGameHeight}, std::pair{1280, 720}})
            b->Args({stage, width, height});
}
BENCHMARK(BM_StageRenderFrame)->Apply(StageRenderFrameArgs)->Unit(benchmark::kMillisecond);

} // namespace
