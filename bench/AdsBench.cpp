#include "AllocationCounter.h"

#include "platform/Engine.h"
#include "platform/ads/AdsSdk.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

// N events posted as the SDK's network side would, then the frame that delivers them all.
void BM_AdsEventDelivery(benchmark::State& state) {
    Engine& engine = Engine::Get();
    engine.Reset();
    AdsSdk* sdk = AdsSdk::Install(AdsProfile::Instant, false);
    AdHandle ad = sdk->CreateInterstitial("bench");
    double earned = 0.0;
    sdk->Listener(ad)->rewarded = [&](std::string_view, double amount) { earned += amount; };
    const int count = static_cast<int>(state.range(0));
    auto postAll = [&] {
        for (int i = 0; i < count; ++i)
            sdk->Post({ad, AdEventKind::Rewarded, AdsSdk::kRewardType, 1.0f});
    };
    // Warm up: the queues grow to their working size once.
    postAll();
    engine.StepFrame(1.0f / 60.0f);
    size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        postAll();
        const size_t before = bench::AllocationCount();
        state.ResumeTiming();
        engine.StepFrame(1.0f / 60.0f);
        allocations += bench::AllocationCount() - before;
    }
    benchmark::DoNotOptimize(earned);
    state.counters["allocations_per_event"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * count);
    engine.Reset();
}
BENCHMARK(BM_AdsEventDelivery)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
