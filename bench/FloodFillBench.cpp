/*
 * Times PaintSurface's flood fill on drawn colouring pages and, where OpenCV is available, its
 * floodFill on the same pixels with the same tolerance. Each case prepares its picture once, then
 * restores a working copy before every fill with the timer paused, because a fill changes the very
 * pixels it reads. The small picture is drawn here from outlines; the larger pages come from a
 * support helper and are cached by size and kind. The page cases are registered at start-up from a
 * list, so both fills run on the same set.
 */
#include "platform/PaintSurface.h"
#include "support/ColouringPage.h"
#include "support/Ink.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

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

// Draws in the one dark outline colour wherever the predicate holds; the shapes below differ only
// in the predicate they pass.
void Ink(PaintSurface& s, const std::function<bool(float, float)>& inside) {
    testing_support::Ink(s, inside, {30, 20, 20, 255});
}

// Inks the points whose distance from the centre is within half the thickness of r: r = 70.2 and
// thick = 3 cover distances from 68.7 to 71.7.
void InkRing(PaintSurface& s, float cx, float cy, float r, float thick) {
    Ink(s, [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) <= thick / 2; });
}

void InkRect(PaintSurface& s, float x0, float y0, float x1, float y1, float thick) {
    Ink(s, [=](float x, float y) {
        // Signed distance to the nearest side, positive inside and negative outside, so the line
        // lies half within and half beyond the rectangle: with thick = 2.5, d runs from -1.25 to
        // 1.25.
        const float d = std::min(std::min(x - x0, x1 - x), std::min(y - y0, y1 - y));
        return std::abs(d) <= thick / 2;
    });
}

// A closed blob whose radius waves around its centre.
void InkWave(PaintSurface& s, float cx, float cy, float r, float thick) {
    Ink(s, [=](float x, float y) {
        // The radius swings by 15 percent in seven waves: for r = 85 it runs from 72.25 to 97.75.
        // The wave count must be whole, or the outline would not meet itself where atan2 jumps
        // from pi to -pi, and the fill would leak through the gap.
        const float edge = r + 0.15f * r * std::sin(7.0f * std::atan2(y - cy, x - cx));
        return std::abs(std::hypot(x - cx, y - cy) - edge) <= thick / 2;
    });
}

// A colouring page: white with a handful of closed, anti-aliased dark outlines.
const PaintSurface& Picture() {
    // Drawn once on first use and shared; callers copy it and must leave it unchanged.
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
        // Without this the next fill would start on a region that already has the fill colour and
        // measure something else.
        surface.Assign(Picture());
        state.ResumeTiming();
        benchmark::DoNotOptimize(surface.FloodFill(kSeedX, kSeedY, kFillColor));
        benchmark::ClobberMemory();
    }
    // Counts every pixel of the picture, 512 * 380 = 194560, not just those filled, so rates
    // compare between implementations on the same picture.
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FloodFill);

#ifdef HAVE_OPENCV
void BM_FloodFillOpenCV(benchmark::State& state) {
    const PaintSurface& picture = Picture();
    // Wraps the shared picture's pixels without copying them. The cast is needed because cv::Mat
    // takes a non-const pointer; the pixels are only read, by the conversion below.
    cv::Mat rgba(kHeight, kWidth, CV_8UC4, const_cast<Rgba8*>(picture.Data()));
    cv::Mat source;
    // OpenCV's floodFill takes one or three channels, so alpha is dropped, once and outside the
    // timing.
    cv::cvtColor(rgba, source, cv::COLOR_RGBA2RGB);
    cv::Mat work = source.clone();
    const int tolerance = PaintSurface::kFillTolerance;
    const cv::Scalar diff(tolerance, tolerance, tolerance);
    const cv::Scalar color(kFillColor.r, kFillColor.g, kFillColor.b);
    for (auto _ : state) {
        state.PauseTiming();
        source.copyTo(work);
        state.ResumeTiming();
        // The fixed range compares each pixel with the seed, not with its neighbour, and 4 joins
        // pixels only through their sides.
        benchmark::DoNotOptimize(cv::floodFill(work, cv::Point(kSeedX, kSeedY), color, nullptr, diff, diff,
                                               4 | cv::FLOODFILL_FIXED_RANGE));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FloodFillOpenCV);
#endif

// A realistic colouring page at the drawing surface's size and at 2048 x 1536: the background
// (its largest region) filled white to colour, or that colour refilled with a lighter one, which
// the region's painted pixels still join.
constexpr Rgba8 kLighterColor{250, 80, 100, 255};

// One page to measure: its size, and whether its background is already coloured before the timed
// fill.
struct PageCase {
    int width, height;
    bool refill;
};

// Builds a page on first request and keeps it. The returned reference stays valid while other
// pages are added, because std::map does not move its elements; the benchmarks rely on this for
// their whole run.
const PaintSurface& PageBefore(const PageCase& c) {
    static std::map<std::pair<int, int>, PaintSurface> pages[2];
    auto key = std::make_pair(c.width, c.height);
    auto& store = pages[c.refill ? 1 : 0];
    auto found = store.find(key);
    if (found != store.end()) return found->second;
    PaintSurface page = testing_support::ColouringPage(c.width, c.height);
    // Lays the first colour under the refill cases, so their timed fill starts from painted pixels
    // instead of white.
    if (c.refill) page.FloodFill(4, 4, kFillColor);
    return store.emplace(key, std::move(page)).first->second;
}

Rgba8 PageColor(const PageCase& c) {
    return c.refill ? kLighterColor : kFillColor;
}

void BM_FloodFillPage(benchmark::State& state, PageCase c) {
    const PaintSurface& before = PageBefore(c);
    PaintSurface surface = before;
    surface.FloodFill(4, 4, PageColor(c)); // first call sizes the scratch buffers
    for (auto _ : state) {
        state.PauseTiming();
        surface.Assign(before);
        state.ResumeTiming();
        benchmark::DoNotOptimize(surface.FloodFill(4, 4, PageColor(c)));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c.width * c.height);
}

#ifdef HAVE_OPENCV
// The same fill by OpenCV, given its mask cleared outside the timing.
void BM_FloodFillPageOpenCV(benchmark::State& state, PageCase c) {
    const PaintSurface& before = PageBefore(c);
    cv::Mat rgba(c.height, c.width, CV_8UC4, const_cast<Rgba8*>(before.Data()));
    cv::Mat source;
    cv::cvtColor(rgba, source, cv::COLOR_RGBA2RGB);
    cv::Mat work = source.clone();
    // OpenCV requires the mask to be one pixel larger than the image on every side.
    cv::Mat mask(c.height + 2, c.width + 2, CV_8UC1);
    const int tolerance = PaintSurface::kFillTolerance;
    const cv::Scalar diff(tolerance, tolerance, tolerance);
    const Rgba8 fill = PageColor(c);
    const cv::Scalar color(fill.r, fill.g, fill.b);
    for (auto _ : state) {
        state.PauseTiming();
        source.copyTo(work);
        // The fill marks the pixels it visits in the mask and will not enter marked ones, so an
        // uncleared mask would block the next fill.
        mask.setTo(0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(cv::floodFill(work, mask, cv::Point(4, 4), color, nullptr, diff, diff,
                                               4 | cv::FLOODFILL_FIXED_RANGE));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c.width * c.height);
}
#endif

// Runs during static initialisation, before the benchmarks are started; the value exists only so
// that the lambda is called.
const bool pageBenchmarks = [] {
    for (const PageCase c : {PageCase{512, 384, false}, PageCase{512, 384, true}, PageCase{2048, 1536, false},
                             PageCase{2048, 1536, true}}) {
        // The case 512 x 384 without refill becomes BM_FloodFill/page/512x384/first, and its
        // OpenCV partner differs only in the prefix, so one name filter can pick both.
        const std::string name = "/page/" + std::to_string(c.width) + "x" + std::to_string(c.height) +
                                 (c.refill ? "/refill" : "/first");
        benchmark::RegisterBenchmark(("BM_FloodFill" + name).c_str(), BM_FloodFillPage, c)
            ->Unit(benchmark::kMicrosecond);
#ifdef HAVE_OPENCV
        benchmark::RegisterBenchmark(("BM_FloodFillOpenCV" + name).c_str(), BM_FloodFillPageOpenCV, c)
            ->Unit(benchmark::kMicrosecond);
#endif
    }
    return true;
}();

} // namespace
