// The studio's construct variant with a picture full of placed objects: the most the studio
// allows in one picture (110), spread over the picture, each placed as a drop from the objects
// panel. Timed frame by frame at the game's default size, drawing included.
#include "AllocationCounter.h"
#include "FrameTimes.h"
#include "RealStage.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/render/RenderDevice.h"
#include "shell/GameController.h"
#include "studio/SceneController.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using platform::Engine;
using platform::Input;
using platform::SceneObject;

void Frames(int n) {
    for (int i = 0; i < n; ++i)
        bench::MeasuredFrame();
}

// The construct variant's first scene, which opens its picture at once, the objects panel filled.
game::SceneController* OpenConstructPicture() {
    game::GameController::gameMode = 1;
    if (!bench::EnterStage("Gameplay", 240)) return nullptr;
    SceneObject* camera = SceneObject::Find("Main Camera");
    auto* studio = camera ? camera->GetComponent<game::SceneController>() : nullptr;
    if (!studio) return nullptr;
    studio->SelectScene(1);
    Frames(360);
    return studio->episodeInstance() && !studio->constructObjectPointers.empty() ? studio : nullptr;
}

// Drops `count` objects, the panel's entries in turn, on a grid over the upper right of the
// picture (clear of the objects panel): the entry's object taken, moved there, let go.
int PlaceObjects(game::SceneController& studio, int count, glm::vec2 screen) {
    const auto& entries = studio.constructObjectPointers;
    for (int i = 0; i < count; ++i) {
        const float x = screen.x * (0.365f + 0.055f * float(i % 11)),
                    y = screen.y * (0.37f + 0.05f * float(i / 11));
        Input::SetPointerPosition({x, y});
        Frames(1); // the pointer is read at the start of a frame
        studio.ConstuctSpawn(entries[std::size_t(i) % entries.size()].Get());
        studio.MoveObject();
        studio.ProcessDeselection();
        Frames(1);
    }
    return int(studio.placedObjects().size());
}

constexpr int kObjects = 110;

// From the frame after the last drop: a second and a half of frames (the objects' idle motion,
// the pointer resting over the picture), then the same again for the steady frame's allocations.
void BM_StudioWith110Objects(benchmark::State& state) {
    auto device = bench::InstallGameWithRenderer(state, false, int(state.range(0)), int(state.range(1)));
    if (!device) return;
    bench::FrameTimes times;
    std::size_t allocations = 0, steadyFrames = 0;
    for (auto _ : state) {
        game::SceneController* studio = OpenConstructPicture();
        if (!studio) {
            state.SkipWithError("the construct variant's picture did not open");
            break;
        }
        const int placed = PlaceObjects(*studio, kObjects, {float(state.range(0)), float(state.range(1))});
        state.counters["objects"] = placed;
        if (placed != kObjects) {
            state.SkipWithError(("only " + std::to_string(placed) + " objects were placed").c_str());
            break;
        }
        double total = 0.0;
        for (int i = 0; i < 90; ++i)
            total += times.Frame();
        state.SetIterationTime(total / 90);
        const std::size_t before = bench::AllocationCount();
        Frames(90);
        allocations += bench::AllocationCount() - before;
        steadyFrames += 90;
    }
    times.Report(state);
    if (steadyFrames > 0) state.counters["allocs/frame"] = double(allocations) / double(steadyFrames);
    Engine::Get().Reset();
}
BENCHMARK(BM_StudioWith110Objects)
    ->Args({bench::kGameWidth, bench::kGameHeight})
    ->Args({1280, 720})
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
