/*
 * Measures the engine's frame loop: the time for many components with an empty frame hook, the
 * time to resume many sequences, and the heap allocations of long steady runs. The timing cases
 * fill an empty engine with one component type through Populate and step it. The allocation cases
 * set up either the real main menu or 200 busy objects, then share CountSteadyAllocations, which
 * warms up, counts and resets. Warm-up has to come before counting, because buffers that grow in
 * the first frames would otherwise show up as steady cost.
 */
#include "AllocationCounter.h"
#include "RealStage.h"

#include "platform/CallbackList.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

// Its hook does nothing, so the time of a frame is the engine's own cost of reaching each
// component.
class EmptyHooks : public Component {
public:
    void OnFrame() override {}
};

// Keeps many per-frame mechanisms running at once: a callback raised each frame, two endless
// sequences and a repeating call.
class Busy : public Component {
public:
    int ticks = 0;
    int raised = 0;
    CallbackList<int> onStep;
    void OnCreate() override {
        onStep.AddListener(this, "Count", [this](int n) { raised += n; });
        StartSequence("Waits", Waits());
        StartSequence("Fade", Fade());
        // Calls the method by its name, so the name must match the one given to Method in the type
        // registration below.
        InvokeRepeating("Tick", 0.0f, 0.05f);
    }
    void OnFrame() override { onStep.Invoke(1); }
    void Tick() { ++ticks; }
    Sequence Waits() {
        for (;;) {
            co_await WaitForSeconds(0.1f);
            co_await WaitForNextFrame();
            co_await WaitForFixedStep();
            co_await WaitForEndOfFrame();
            // Ticks come every 0.05 s, so the count is even about half the time and this wait
            // sometimes passes and sometimes holds.
            co_await WaitUntil([this] { return ticks % 2 == 0; });
        }
    }
    // Grows the scale from 0 to 1 in about 60 frames of 1/60 s, then starts over. Each turn of the
    // inner loop waits a frame, so the endless outer loop cannot spin within one frame.
    Sequence Fade() {
        for (;;) {
            float t = 0.0f;
            while (t < 1.0f) {
                t += Engine::Get().deltaTime();
                transform().SetLocalScale(glm::vec3(t));
                co_await WaitForNextFrame();
            }
        }
    }
};

// Resumes once a frame and does almost nothing else, so the frame time is mainly the cost of
// waking sequences.
class Sleeper : public Component {
public:
    int resumed = 0;
    void OnCreate() override { StartSequence("Sleep", Sleep()); }
    Sequence Sleep() {
        for (;;) {
            co_await WaitForNextFrame();
            ++resumed;
        }
    }
};

REGISTER_TYPE(EmptyHooks) {
    type.Base<Component>();
}
REGISTER_TYPE(Busy) {
    type.Base<Component>().Method("Tick", &Busy::Tick);
}
REGISTER_TYPE(Sleeper) {
    type.Base<Component>();
}

// Leaves the engine with count objects, each carrying one T, after a first frame outside the
// timing.
template <class T> void Populate(int count) {
    Engine::Get().Reset();
    Log::SetStderr(false);
    for (int i = 0; i < count; ++i)
        SceneObject::Create("O")->AddComponent<T>();
    Engine::Get().StepFrame(1.0f / 60.0f); // starts them
}

void BM_FrameEmptyComponents(benchmark::State& state) {
    Populate<EmptyHooks>(static_cast<int>(state.range(0)));
    for (auto _ : state)
        Engine::Get().StepFrame(1.0f / 60.0f);
    // The flags turn the value into time / (iterations * components): a frame of 50 us over 10000
    // components reads as 5 ns.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Get().Reset();
}
BENCHMARK(BM_FrameEmptyComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SequenceResume(benchmark::State& state) {
    Populate<Sleeper>(static_cast<int>(state.range(0)));
    for (auto _ : state)
        Engine::Get().StepFrame(1.0f / 60.0f);
    Engine::Get().Reset();
}
BENCHMARK(BM_SequenceResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Heap allocations of 1000 steady frames, after `warmUp` frames that size every buffer.
void CountSteadyAllocations(benchmark::State& state, int warmUp) {
    for (int i = 0; i < warmUp; ++i)
        Engine::Get().StepFrame(1.0f / 60.0f);
    size_t allocations = 0;
    for (auto _ : state) {
        size_t before = bench::AllocationCount();
        // A thousand frames per iteration let an allocation that happens only now and then show up
        // too.
        for (int i = 0; i < 1000; ++i)
            Engine::Get().StepFrame(1.0f / 60.0f);
        allocations += bench::AllocationCount() - before;
    }
    // Averaged over the iterations, so the figure stands for 1000 frames however many iterations
    // run.
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    Engine::Get().Reset();
    // Clears the input state as well, since the menu cases leave a pointer resting on an object.
    Input::Reset();
}

// The real main menu with every system the game installs (no renderer), the pointer resting on
// `path`: a button, or a baby that sways under it.
void SteadyMainMenu(benchmark::State& state, const char* path) {
    bench::InstallGame(nullptr);
    // The stage has to be entered before the pointer can rest on one of its objects; if either
    // step fails, the case is reported as an error instead of measuring an empty scene.
    if (!bench::EnterStage("MainScene", 120) || !bench::RestPointerOn(path)) {
        state.SkipWithError("the main menu or its button is missing");
        return;
    }
    CountSteadyAllocations(state, 120);
}

void BM_SteadyFrameAllocations(benchmark::State& state) {
    SteadyMainMenu(state, "Canvas/UIButtonsHolder/ButtonSound");
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SteadyFrameAllocationsBaby(benchmark::State& state) {
    SteadyMainMenu(state, "Canvas/Content/PeekBoy");
}
BENCHMARK(BM_SteadyFrameAllocationsBaby)
    ->Name("BM_SteadyFrameAllocations/baby")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Sequences, waits, fades, repeating calls and raised callbacks on 200 objects.
void BM_SteadyFrameAllocationsSequences(benchmark::State& state) {
    Populate<Busy>(200);
    CountSteadyAllocations(state, 120);
}
BENCHMARK(BM_SteadyFrameAllocationsSequences)
    ->Name("BM_SteadyFrameAllocations/sequences")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
