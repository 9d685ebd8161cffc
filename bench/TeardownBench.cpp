#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

// A stage of `count` objects, either all roots or all children of one root, torn down whole.
void Teardown(benchmark::State& state, bool asRoots) {
    const int count = static_cast<int>(state.range(0));
    Log::SetStderr(false);
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Get().Reset();
        SceneObject* holder = asRoots ? nullptr : SceneObject::Create("Holder");
        for (int i = 0; i < count; ++i)
            SceneObject::Create("O", holder);
        state.ResumeTiming();
        Engine::Get().Reset();
    }
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TeardownRoots(benchmark::State& state) {
    Teardown(state, true);
}
BENCHMARK(BM_TeardownRoots)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TeardownChildrenOfOneRoot(benchmark::State& state) {
    Teardown(state, false);
}
BENCHMARK(BM_TeardownChildrenOfOneRoot)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
