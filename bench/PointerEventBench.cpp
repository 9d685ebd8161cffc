// Hit testing and dispatch of one pointer event over a canvas of many elements.
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HitTester.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRect.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

// A full-screen background and rows of buttons (each an image with a button), like a
// scrolling panel of entries: `count` elements in all.
void BuildCanvas(int count) {
    // The engine is one instance shared by the whole process, so whatever an earlier benchmark
    // left is dropped before building.
    Engine::Get().Reset();
    Log::SetStderr(false);
    Screen::SetSize(1920, 1080);
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    SceneObject* canvas = SceneObject::Create("Canvas");
    UiRect::Ensure(*canvas);
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<HitTester>();
    SceneObject* background = SceneObject::Create("Background", canvas);
    UiRect& bg = UiRect::Ensure(*background);
    bg.SetAnchors({0, 0}, {1, 1});
    bg.SetSizeDelta({0, 0});
    background->AddComponent<Image>();
    const int perRow = 50;
    SceneObject* row = nullptr;
    // The background is one of the `count` elements, hence one cell fewer; the row holders have no
    // image and are not counted.
    for (int i = 0; i < count - 1; ++i) {
        if (i % perRow == 0) {
            row = SceneObject::Create("Row", canvas);
            UiRect& r = UiRect::Ensure(*row);
            r.SetAnchors({0, 0}, {1, 0});
            r.SetPivot({0, 0});
            r.SetSizeDelta({0, 24});
            // Integer division gives the row number: cells 0 to 49 share the row at height 0, and
            // cell 50 starts the next one at 26, leaving a gap of 2 above the 24-high buttons.
            r.SetAnchoredPosition({0, static_cast<float>(i / perRow) * 26.0f});
        }
        SceneObject* cell = SceneObject::Create("Cell", row);
        UiRect& c = UiRect::Ensure(*cell);
        c.SetAnchors({0, 0}, {0, 0});
        c.SetPivot({0, 0});
        c.SetSizeDelta({36, 24});
        c.SetAnchoredPosition({static_cast<float>(i % perRow) * 38.0f, 0});
        cell->AddComponent<Image>();
        cell->AddComponent<Button>();
    }
    Engine::Get().AddSystem(std::make_unique<EventSystem>());
    // One whole frame runs over the new canvas here, outside the timed loop.
    Engine::Get().StepFrame(1.0f / 60.0f);
}

// Each iteration is half a click, a press or a release in turn, so the reported time is the
// average of the two.
void BM_PointerEvent(benchmark::State& state) {
    BuildCanvas(static_cast<int>(state.range(0)));
    EventSystem* events = Engine::Get().GetSystem<EventSystem>();
    int clicks = 0;
    bool down = false;
    glm::vec2 p{500, 300};
    for (auto _ : state) {
        // Alternate press and release over a button, moving a little each time (no drag).
        down = !down;
        // Cells start every 38 units and are 36 wide. With one unit to a pixel, column 13 spans
        // 494 to 530, so 500 and 503 fall on the same button.
        p.x = down ? 500.0f : 503.0f;
        Input::SetPointerPosition(p);
        Input::SetPointerPressed(down);
        Input::BeginFrame();
        // Calling the event system directly, after the input has been set and its frame begun,
        // keeps the rest of a frame out of the timing.
        events->PointerEvents();
        clicks += EventSystem::currentSelected() ? 1 : 0;
    }
    benchmark::DoNotOptimize(clicks);
    Engine::Get().Reset();
    // An odd number of iterations ends with the pointer pressed, which must not carry over into
    // the next benchmark.
    Input::Reset();
}

} // namespace

// 2000 elements make the background and 1999 buttons in 40 rows, the last row holding 49.
BENCHMARK(BM_PointerEvent)->Arg(2000)->Unit(benchmark::kMicrosecond);
