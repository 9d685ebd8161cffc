#include "AllocationCounter.h"
#include "RealStage.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "platform/animation/AnimationController.h"
#include "platform/render/RenderDevice.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

const char* const kCharacters[] = {"BabyGirl", "BabyBoy"};
const char* const kActions[] = {"Action_Giggle", "Action_Eat",   "Action_Chew", "Action_Splash",
                                "Action_Sleep",  "Action_Slide", "Action_Kick", "Action_Default"};

// What a care level does at set-up: clone the chosen baby (its template already parsed, as it is
// after the first level) under the character holder of a stage with a canvas.
void BM_CharacterClone(benchmark::State& state) {
    bench::InstallGame(nullptr, true);
    const char* name = kCharacters[state.range(0)];
    state.SetLabel(name);
    if (!bench::EnterStage("BabyGallery", 2)) {
        state.SkipWithError("BabyGallery did not load");
        return;
    }
    auto character = Resources::Load<Template>(std::string("Characters/") + name);
    SceneObject* holder = SceneObject::FindPath("Canvas/Content");
    if (!character || !holder) {
        state.SkipWithError("no character template or holder");
        return;
    }
    for (auto _ : state) {
        SceneObject* baby = SceneObject::Instantiate(*character->root(), holder);
        benchmark::DoNotOptimize(baby);
        state.PauseTiming();
        SceneObject::DestroyImmediate(baby);
        state.ResumeTiming();
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_CharacterClone)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// Both babies play one state after another, with their thoughts shown.
struct TwoBabies {
    AnimationController* animators[2] = {nullptr, nullptr};
    int frame = 0;

    bool Enter() {
        if (!bench::EnterStage("BabyGallery", 90)) return false;
        for (int i = 0; i < 2; ++i) {
            SceneObject* o =
                SceneObject::FindPath(std::string("Canvas/Content/") + kCharacters[i] + "/AnimationHolder");
            animators[i] = o ? o->GetComponent<AnimationController>() : nullptr;
            if (!animators[i]) return false;
            animators[i]->Play("Thought_Show");
        }
        // Every state entered once, so that none allocates for the first time when measured.
        for (int i = 0; i < 8 * 60; ++i)
            Frame();
        return true;
    }
    void Frame() {
        if (frame % 60 == 0)
            for (AnimationController* a : animators)
                a->Play(kActions[(frame / 60) % 8]);
        ++frame;
        bench::MeasuredFrame();
    }
};

// The engine and game logic of one frame of the gallery while both babies animate (no drawing).
void BM_TwoBabiesLogicFrame(benchmark::State& state) {
    bench::InstallGame(nullptr, true);
    TwoBabies babies;
    if (!babies.Enter()) {
        state.SkipWithError("BabyGallery did not load");
        return;
    }
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = bench::AllocationCount();
        babies.Frame();
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    Engine::Get().Reset();
}
BENCHMARK(BM_TwoBabiesLogicFrame)->Unit(benchmark::kMicrosecond);

// A whole frame (logic and drawing) of the gallery at the game's default size and at the size
// the rendering budget is given for, both babies animating.
void BM_TwoBabiesRenderFrame(benchmark::State& state) {
    std::string error;
    auto device =
        bench::MakeDevice(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), error);
    if (!device) {
        state.SkipWithError(error.c_str());
        return;
    }
    bench::InstallGame(device.get(), true);
    TwoBabies babies;
    if (!babies.Enter()) {
        state.SkipWithError("BabyGallery did not load");
        return;
    }
    // The third argument 0 hides the babies: the gallery's own cost, to tell the babies' share.
    if (state.range(2) == 0)
        for (AnimationController* a : babies.animators)
            a->sceneObject().parent()->SetActive(false);
    for (auto _ : state)
        babies.Frame();
    state.SetLabel(state.range(2) ? "two babies" : "the gallery without its babies");
    Engine::Get().Reset();
}
BENCHMARK(BM_TwoBabiesRenderFrame)
    ->Args({1920, 1080, 1})
    ->Args({1280, 720, 1})
    ->Args({1280, 720, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace
