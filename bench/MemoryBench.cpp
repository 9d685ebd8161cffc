// Peak resident memory of the game drawing every frame at its default size: the way into a level,
// a whole lunch play, and a studio session that opens every picture. Run each on its own
// (--benchmark_filter=BM_PeakResidentMemory/...): the figure is the process's peak from the
// benchmark's start, so what earlier benchmarks left in memory would count too.
#include "AllocationCounter.h"
#include "RealStage.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteCache.h"
#include "shell/GameController.h"
#include "studio/SceneController.h"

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

// Ends the game (the renderer before its device) and reports the peak against the budget.
void EndAndReportPeak(benchmark::State& state, std::unique_ptr<RenderDevice>& device) {
    Engine::Get().Reset();
    device.reset();
    Input::Reset();
    const double peak = PeakResidentMegabytes();
    state.counters["peak_MB"] = peak;
    state.counters["budget_MB"] = kBudgetMegabytes;
    if (peak > kBudgetMegabytes) {
        const std::string message = "the peak resident memory, " + std::to_string(int(peak)) +
                                    " MB, is over the budget of " + std::to_string(int(kBudgetMegabytes)) +
                                    " MB";
        state.SkipWithError(message.c_str());
    }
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
        EndAndReportPeak(state, device);
    }
}
BENCHMARK(BM_PeakResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Runs `play` (which starts with an empty engine and the game installed to draw at 1920x1080 and
// returns false with a reason when it cannot go on) once per iteration; the counters give the
// peak against the budget, what the play allocated (operator new calls) and its frames.
template <class Play> void MeasurePeak(benchmark::State& state, Play&& play) {
    for (auto _ : state) {
        ResetPeak();
        const std::size_t allocations = bench::AllocationCount();
        auto device = bench::InstallGameWithRenderer(state);
        if (!device) return;
        const uint64_t firstFrame = Engine::Get().frameCount();
        std::string error;
        if (!play(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.counters["frames"] = double(Engine::Get().frameCount() - firstFrame);
        state.counters["allocations"] = double(bench::AllocationCount() - allocations);
        EndAndReportPeak(state, device);
    }
}

// The whole lunch level as its scripted play goes (tests/scripts/lunch.txt, the girl): from the
// intro through the main menu, the baby chooser, every phase and pop-up, to the next button.
void BM_PeakResidentMemoryLunchPlay(benchmark::State& state) {
    MeasurePeak(state, [](std::string& error) {
        Random::Seed(1); // as the scripted plays run
        if (!bench::EnterStage("Intro", 0)) {
            error = "the first stage did not load";
            return false;
        }
        return bench::PlayScript("lunch.txt", {{"baby", "BabyGirl"}}, error);
    });
}
BENCHMARK(BM_PeakResidentMemoryLunchPlay)->Unit(benchmark::kMillisecond)->Iterations(1);

// The studio in its default variant with every picture of every scene opened in turn (the locked
// ones too), each shown for three seconds before going back to the episodes.
void BM_PeakResidentMemoryStudioPictures(benchmark::State& state) {
    constexpr int kScenes = 7, kEpisodes = 6;
    MeasurePeak(state, [&](std::string& error) {
        game::GameController::gameMode = 2;
        SceneObject* camera = bench::EnterStage("Gameplay", 240) ? SceneObject::Find("Main Camera") : nullptr;
        auto* studio = camera ? camera->GetComponent<game::SceneController>() : nullptr;
        if (!studio) {
            error = "the studio is not there";
            return false;
        }
        int opened = 0;
        for (int scene = 1; scene <= kScenes; ++scene) {
            studio->SelectScene(scene);
            Frames(1.0f);
            for (int episode = 1; episode <= kEpisodes; ++episode) {
                studio->SelectEpisode(episode);
                Frames(3.0f);
                opened += studio->episodeInstance() != nullptr;
                studio->BackButton();
                Frames(1.5f);
            }
            studio->GoToScenes();
            Frames(1.0f);
        }
        state.counters["pictures"] = opened;
        if (opened != kScenes * kEpisodes) error = "not every picture opened";
        return opened == kScenes * kEpisodes;
    });
}
BENCHMARK(BM_PeakResidentMemoryStudioPictures)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
