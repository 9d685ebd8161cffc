// The learning corner on its real stage: each of its pop-up games held open (engine and game logic,
// with the allocations of its steady frames), and the free-drawing pop-up as a child uses it at the
// game's default size, drawing included: a fast stroke across the sheet, and flood fills on the
// 512x380 sheet with strokes on it.
#include "AllocationCounter.h"
#include "FrameTimes.h"
#include "RealStage.h"

#include "minigames/Drawing/PopUpDrawing.h"
#include "platform/AutomationTargets.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/TexturePainter.h"
#include "platform/Transform.h"
#include "platform/render/RenderDevice.h"
#include "shell/GlobalVariables.h"
#include "shell/MenuManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using platform::Engine;
using platform::Input;
using platform::SceneObject;

const char* const kLearnPopUps[] = {"PopUpFindTheDifference", "PopUpMatchTheColor", "PopUpPuzzle",
                                    "PopUpColoringBook", "PopUpDrawing"};

void Frames(int n) {
    for (int i = 0; i < n; ++i)
        bench::MeasuredFrame();
}

// The learn level with one of its pop-ups opened through the menu manager and settled (a second
// and a half: its opening motion and the drawing sheet's half-second start); its root, or nullptr.
SceneObject* OpenLearnPopUp(const std::string& popUp) {
    game::GlobalVariables::selectedCharacter = "BabyGirl";
    if (!bench::EnterStage("Gameplay_Learn", 120)) return nullptr;
    SceneObject* canvas = SceneObject::Find("Canvas");
    auto* menus = canvas ? canvas->GetComponent<game::MenuManager>() : nullptr;
    SceneObject* menu = SceneObject::FindPath("Canvas/PopUps/" + popUp, true);
    if (!menus || !menu) return nullptr;
    menus->ShowPopUpMenu(menu);
    Frames(90);
    return menu->activeInHierarchy() ? menu : nullptr;
}

// One logic frame (no drawing) with the pop-up open and the pointer resting on its middle; the
// allocations counter is the number of heap allocations in 600 steady frames.
void BM_LearnPopUpLogicFrame(benchmark::State& state, std::string popUp) {
    bench::InstallGame(nullptr);
    SceneObject* menu = OpenLearnPopUp(popUp);
    if (!menu) {
        state.SkipWithError("the pop-up did not open");
        return;
    }
    Input::SetPointerPosition({bench::kGameWidth / 2.0f, bench::kGameHeight / 2.0f});
    Frames(60);
    const std::size_t before = bench::AllocationCount();
    Frames(600);
    state.counters["allocations"] = double(bench::AllocationCount() - before);
    for (auto _ : state)
        bench::MeasuredFrame();
    Engine::Get().Reset();
}

const bool kLogicRegistered = [] {
    for (const char* popUp : kLearnPopUps)
        benchmark::RegisterBenchmark((std::string("BM_LearnPopUpLogicFrame/") + popUp).c_str(),
                                     BM_LearnPopUpLogicFrame, popUp)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

// The drawing pop-up open with its fresh sheet, the painter and the sheet's centre on screen.
struct Sheet {
    game::PopUpDrawing* drawing = nullptr;
    platform::TexturePainter* painter = nullptr;
    glm::vec2 centre{0.0f};
};

bool OpenSheet(Sheet& sheet) {
    SceneObject* menu = OpenLearnPopUp("PopUpDrawing");
    sheet.drawing = menu ? menu->GetComponentInChildren<game::PopUpDrawing>() : nullptr;
    sheet.painter = sheet.drawing ? sheet.drawing->painter.Get() : nullptr;
    if (!sheet.painter || sheet.painter->surface().Width() != game::PopUpDrawing::kSheetWidth) return false;
    const auto centre = platform::ScreenCentreOf(sheet.painter->sceneObject());
    if (!centre || !sheet.painter->ScreenToSurface(*centre)) return false;
    sheet.centre = *centre;
    return true;
}

// The game drawing at the benchmark's size with the drawing sheet open; nullptr (and the
// benchmark skipped) when either fails.
std::unique_ptr<platform::RenderDevice> DrawAndOpenSheet(benchmark::State& state, Sheet& sheet) {
    auto device = bench::InstallGameWithRenderer(state, false, int(state.range(0)), int(state.range(1)));
    if (device && !OpenSheet(sheet)) {
        state.SkipWithError("the drawing sheet did not open");
        Engine::Get().Reset();
        device.reset();
    }
    return device;
}

// The pixels of the sheet that are no longer white.
std::size_t Painted(const platform::PaintSurface& s) {
    std::size_t n = 0;
    const platform::Rgba8 white{255, 255, 255, 255};
    for (int i = 0; i < s.Width() * s.Height(); ++i)
        n += !(s.Data()[i] == white);
    return n;
}

// A stroke along `path` (screen offsets from the sheet's centre, t from 0 to 1) over `frames`
// frames: pressed on the first, moved each frame, released after the last. Each frame is timed.
template <class Path> double Stroke(const Sheet& sheet, int frames, Path&& path, bench::FrameTimes& times) {
    double total = 0.0;
    for (int i = 0; i <= frames; ++i) {
        Input::SetPointerPosition(sheet.centre + path(float(i) / float(frames)));
        if (i == 0) Input::SetPointerPressed(true);
        total += times.Frame();
    }
    Input::SetPointerPressed(false);
    bench::MeasuredFrame();
    return total / (frames + 1);
}

// A fast finger: a wave across most of the sheet in half a second, 30 frames, each frame's move
// about 25 sheet pixels. Each iteration draws on a clean sheet.
void BM_LearnDrawingStroke(benchmark::State& state) {
    Sheet sheet;
    auto device = DrawAndOpenSheet(state, sheet);
    if (!device) return;
    const float reach = 0.35f * float(state.range(1));
    bench::FrameTimes times;
    std::size_t allocations = 0, painted = 0;
    for (auto _ : state) {
        sheet.drawing->ClearAll();
        Frames(2);
        const std::size_t before = bench::AllocationCount();
        state.SetIterationTime(Stroke(
            sheet, 30,
            [&](float t) { return glm::vec2((2.0f * t - 1.0f) * reach, 0.4f * reach * std::sin(t * 12.0f)); },
            times));
        allocations += bench::AllocationCount() - before;
        painted = Painted(sheet.painter->surface());
    }
    times.Report(state);
    state.counters["painted_px"] = double(painted);
    state.counters["allocs/stroke"] = double(allocations) / double(state.iterations());
    if (painted == 0) state.SkipWithError("the stroke painted nothing");
    Engine::Get().Reset();
}
BENCHMARK(BM_LearnDrawingStroke)
    ->Args({bench::kGameWidth, bench::kGameHeight})
    ->Args({1280, 720})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// The flood fill on the sheet after two strokes (a closed loop and a line through it): each tap
// fills the inside of the loop or the sheet around it, in the two colours in turn. The time is
// the frame of the tap, the fill and its drawing included.
void BM_LearnDrawingFloodFill(benchmark::State& state) {
    Sheet sheet;
    auto device = DrawAndOpenSheet(state, sheet);
    if (!device) return;
    const float reach = 0.3f * float(state.range(1));
    bench::FrameTimes strokes;
    Stroke(
        sheet, 60,
        [&](float t) {
            const float a = t * 6.6f; // a little past a full turn: closed
            return glm::vec2(0.6f * reach * std::cos(a), 0.6f * reach * std::sin(a));
        },
        strokes);
    Stroke(
        sheet, 20, [&](float t) { return glm::vec2((2.0f * t - 1.0f) * reach, 0.1f * reach); }, strokes);
    platform::Transform* buttons = sheet.drawing->colorButtonsHolder.Get();
    if (!buttons || buttons->childCount() < 2) {
        state.SkipWithError("the drawing pop-up has no colour buttons");
        return;
    }
    bench::FrameTimes times;
    std::size_t allocations = 0;
    int tap = 0;
    for (auto _ : state) {
        sheet.drawing->ChangeDrawingColor(buttons->GetChild(tap % 2)->sceneObject());
        sheet.drawing->SetFloodFill();
        const glm::vec2 at =
            tap / 2 % 2 ? glm::vec2(0.85f * reach, -0.5f * reach) : glm::vec2(0.0f, -0.2f * reach);
        Input::SetPointerPosition(sheet.centre + at);
        bench::MeasuredFrame();
        const uint64_t version = sheet.painter->version();
        const std::size_t before = bench::AllocationCount();
        Input::SetPointerPressed(true);
        state.SetIterationTime(times.Frame());
        allocations += bench::AllocationCount() - before;
        if (sheet.painter->version() == version) {
            state.SkipWithError("a tap filled nothing");
            break;
        }
        Input::SetPointerPressed(false);
        bench::MeasuredFrame();
        ++tap;
    }
    times.Report(state);
    state.counters["painted_px"] = double(Painted(sheet.painter->surface()));
    state.counters["allocs/tap"] = double(allocations) / double(state.iterations());
    Engine::Get().Reset();
}
BENCHMARK(BM_LearnDrawingFloodFill)
    ->Args({bench::kGameWidth, bench::kGameHeight})
    ->Args({1280, 720})
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

} // namespace
