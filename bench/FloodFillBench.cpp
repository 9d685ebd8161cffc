#include "platform/PaintSurface.h"
#include "support/Ink.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>

#ifdef HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

using platform::PaintSurface;
using platform::Rgba8;

constexpr int kWidth = 512;
constexpr int kHeight = 380;
constexpr int kSeedX = 6; // in the background, the largest region of the picture
constexpr int kSeedY = 6;
constexpr Rgba8 kFillColor{230, 40, 60, 255};

void Ink(PaintSurface& s, const std::function<bool(float, float)>& inside) {
    testing_support::Ink(s, inside, {30, 20, 20, 255});
}

void InkRing(PaintSurface& s, float cx, float cy, float r, float thick) {
    Ink(s, [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) <= thick / 2; });
}

void InkRect(PaintSurface& s, float x0, float y0, float x1, float y1, float thick) {
    Ink(s, [=](float x, float y) {
        const float d = std::min(std::min(x - x0, x1 - x), std::min(y - y0, y1 - y));
        return std::abs(d) <= thick / 2;
    });
}

// A closed blob whose radius waves around its centre.
void InkWave(PaintSurface& s, float cx, float cy, float r, float thick) {
    Ink(s, [=](float x, float y) {
        const float edge = r + 0.15f * r * std::sin(7.0f * std::atan2(y - cy, x - cx));
        return std::abs(std::hypot(x - cx, y - cy) - edge) <= thick / 2;
    });
}

// A colouring page: white with a handful of closed, anti-aliased dark outlines.
const PaintSurface& Picture() {
    static const PaintSurface picture = [] {
        PaintSurface s = PaintSurface::Solid(kWidth, kHeight, Rgba8{255, 255, 255, 255});
        InkRing(s, 110.3f, 100.6f, 70.2f, 3.0f);
        InkRing(s, 110.3f, 100.6f, 30.7f, 2.0f);
        InkRect(s, 220.4f, 40.2f, 330.7f, 150.9f, 2.5f);
        InkRect(s, 40.5f, 230.5f, 200.5f, 340.5f, 2.0f);
        InkWave(s, 390.2f, 250.8f, 85.0f, 3.0f);
        InkRing(s, 430.6f, 70.1f, 45.3f, 1.5f);
        InkRing(s, 290.0f, 300.0f, 40.0f, 2.0f);
        return s;
    }();
    return picture;
}

void BM_FloodFill(benchmark::State& state) {
    PaintSurface surface = Picture();
    surface.FloodFill(kSeedX, kSeedY, kFillColor); // first call sizes the scratch buffers
    for (auto _ : state) {
        state.PauseTiming();
        surface.Assign(Picture());
        state.ResumeTiming();
        benchmark::DoNotOptimize(surface.FloodFill(kSeedX, kSeedY, kFillColor));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FloodFill);

#ifdef HAVE_OPENCV
void BM_FloodFillOpenCV(benchmark::State& state) {
    const PaintSurface& picture = Picture();
    cv::Mat rgba(kHeight, kWidth, CV_8UC4, const_cast<Rgba8*>(picture.Data()));
    cv::Mat source;
    cv::cvtColor(rgba, source, cv::COLOR_RGBA2RGB);
    cv::Mat work = source.clone();
    const int tolerance = PaintSurface::kFillTolerance;
    const cv::Scalar diff(tolerance, tolerance, tolerance);
    const cv::Scalar color(kFillColor.r, kFillColor.g, kFillColor.b);
    for (auto _ : state) {
        state.PauseTiming();
        source.copyTo(work);
        state.ResumeTiming();
        benchmark::DoNotOptimize(cv::floodFill(work, cv::Point(kSeedX, kSeedY), color, nullptr, diff, diff,
                                               4 | cv::FLOODFILL_FIXED_RANGE));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FloodFillOpenCV);
#endif

} // namespace
