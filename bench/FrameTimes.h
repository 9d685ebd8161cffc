#pragma once

#include "RealStage.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace bench {

// Frame times of every iteration, pooled (milliseconds in the counters).
class FrameTimes {
public:
    template <class Step> double Time(Step&& step) {
        const auto start = std::chrono::steady_clock::now();
        step();
        return Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    double Add(double seconds) {
        ms_.push_back(seconds * 1000.0);
        return seconds;
    }
    double Last() const { return ms_.empty() ? 0.0 : ms_.back() / 1000.0; }
    double MeanMs() const {
        double sum = 0.0;
        for (double v : ms_)
            sum += v;
        return ms_.empty() ? 0.0 : sum / double(ms_.size());
    }
    double Frame() {
        return Time([] { bench::MeasuredFrame(); });
    }
    void Report(benchmark::State& state) const {
        if (ms_.empty()) return;
        std::vector<double> sorted = ms_;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0.0;
        for (double v : sorted)
            sum += v;
        state.counters["mean_ms"] = sum / double(sorted.size());
        state.counters["p95_ms"] = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
        state.counters["max_ms"] = sorted.back();
        state.counters["frames"] = double(sorted.size());
    }

private:
    std::vector<double> ms_;
};

} // namespace bench
