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

} // namespace
