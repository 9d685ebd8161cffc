// Peak resident memory of the game drawing every frame at its default size. Run it on its own
// (--benchmark_filter=BM_PeakResidentMemory): the figure is the whole process's peak since the run
// began, so what earlier benchmarks left in memory would count too.
#include "RealStage.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteCache.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

using namespace platform;

namespace {

constexpr double kBudgetMegabytes = 150.0;

// The kernel's count of the largest resident set so far, in megabytes (0 when unknown).
double PeakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

// Starts the peak afresh from what is resident now (Linux 4.0 and later).
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void Frames(float seconds) {
    for (int i = 0; i < int(seconds * 60.0f); ++i)
        Engine::Get().StepFrame(1.0f / 60.0f);
}

bool Tap(const std::string& path) {
    auto centre = bench::CentreOf(path);
    if (!centre) return false;
    Input::SetPointerPosition(*centre);
    Input::SetPointerPressed(true);
    Frames(0.1f);
    Input::SetPointerPressed(false);
    Frames(0.1f);
    return true;
}

// From the intro through the main menu, a level asked for with no baby chosen, the loading
// stage and the baby chooser, every frame drawn at 1920x1080. The test fixtures' level makes its
// menu button show; the stages passed through are the game's own.
void BM_PeakResidentMemory(benchmark::State& state) {
    for (auto _ : state) {
        ResetPeak();
        auto device = bench::InstallGameWithRenderer(state, true);
        if (!device) return;
        if (!bench::EnterStage("Intro", 1)) {
            state.SkipWithError("the first stage did not load");
            return;
        }
        Frames(5.0f);
        if (Engine::Get().currentStage().name() != "MainScene" ||
            !Tap("Canvas/Content/LevelButtons/ButtonLunch")) {
            state.SkipWithError("the main menu or its level button is missing");
            return;
        }
        Frames(2.5f);
        if (Engine::Get().currentStage().name() != "ChooseBaby") {
            state.SkipWithError("the baby chooser was not reached");
            return;
        }
        Frames(2.0f);
        if (auto* renderer = Engine::Get().GetSystem<SceneRenderer>()) {
            state.counters["sprite_textures_MB"] = double(renderer->sprites().TextureBytes()) / (1 << 20);
            state.counters["text_textures_MB"] = double(renderer->texts().TextureBytes()) / (1 << 20);
        }
        Engine::Get().Reset();
        device.reset();
        Input::Reset();
        const double peak = PeakResidentMegabytes();
        state.counters["peak_MB"] = peak;
        state.counters["budget_MB"] = kBudgetMegabytes;
        if (peak > kBudgetMegabytes) {
            const std::string message = "the peak resident memory, " + std::to_string(int(peak)) +
                                        " MB, is over the budget of " +
                                        std::to_string(int(kBudgetMegabytes)) + " MB";
            state.SkipWithError(message.c_str());
        }
    }
}
BENCHMARK(BM_PeakResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
