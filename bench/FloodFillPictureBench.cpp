// The flood fill on the game's own studio pictures (a gradient sky, anti-aliased outlines)
// rasterised at the drawing surface's size and at 2048x1536: a grid of seeds, each filled on a
// fresh copy of the picture (first fill) or on the picture with that place filled once already
// (refill), ours beside OpenCV's floodFill on the same pixels; and the same with every seed in the
// sky along the top, where each fill runs through the gradient. The time is the fills' alone; the
// counters give the pixels each fill changed and the time per changed pixel.
#include "platform/PaintSurface.h"
#include "support/StudioPicture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#ifdef HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

using platform::PaintSurface;
using platform::Rgba8;

constexpr Rgba8 kFirstColor{230, 40, 60, 255};
constexpr Rgba8 kRefillColor{250, 200, 80, 255};
constexpr int kSeedColumns = 8, kSeedRows = 6;
const char* const kPictures[] = {"Scene1Episode2", "Scene3Episode4", "Scene6Episode1"};

struct Case {
    const char* picture;
    int width, height;
    bool refill;
    bool sky; // the seeds in the gradient sky along the top instead of the grid
};

// The picture as the game rasterises it, stretched to the surface; empty when it cannot be read.
const PaintSurface& Picture(const char* name, int width, int height) {
    static std::map<std::tuple<std::string, int, int>, PaintSurface> pictures;
    const auto key = std::make_tuple(std::string(name), width, height);
    if (auto found = pictures.find(key); found != pictures.end()) return found->second;
    return pictures.emplace(key, testing_support::StudioPicture(name, width, height)).first->second;
}

std::vector<std::pair<int, int>> Seeds(const Case& c) {
    std::vector<std::pair<int, int>> seeds;
    if (c.sky) {
        for (const double y : {0.03, 0.08})
            for (int i = 0; i < kSeedColumns; ++i)
                seeds.emplace_back(int((i + 0.5) * c.width / kSeedColumns), int(y * c.height));
        return seeds;
    }
    for (int j = 0; j < kSeedRows; ++j)
        for (int i = 0; i < kSeedColumns; ++i)
            seeds.emplace_back(int((i + 0.5) * c.width / kSeedColumns),
                               int((j + 0.5) * c.height / kSeedRows));
    return seeds;
}

// The surface a seed's fill starts from: the picture, or the picture with that place filled once.
void StartFrom(const Case& c, std::pair<int, int> seed, PaintSurface& out) {
    out.Assign(Picture(c.picture, c.width, c.height));
    if (c.refill) out.FloodFill(seed.first, seed.second, kFirstColor);
}

Rgba8 ColourOf(const Case& c) {
    return c.refill ? kRefillColor : kFirstColor;
}

std::size_t Changed(const PaintSurface& before, const PaintSurface& after) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i < std::size_t(before.Width()) * before.Height(); ++i)
        changed += std::memcmp(before.Data() + i, after.Data() + i, sizeof(Rgba8)) != 0;
    return changed;
}

template <class Fill> double Timed(Fill&& fill) {
    const auto start = std::chrono::steady_clock::now();
    fill();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Report(benchmark::State& state, double seconds, double pixels) {
    state.counters["filled_px"] = pixels / double(state.iterations());
    state.counters["ns_per_px"] = pixels > 0 ? seconds * 1e9 / pixels : 0.0;
}

void BM_FloodFillPicture(benchmark::State& state, Case c) {
    if (Picture(c.picture, c.width, c.height).Width() == 0) {
        state.SkipWithError("the picture could not be rasterised");
        return;
    }
    PaintSurface before, surface;
    double seconds = 0.0, pixels = 0.0;
    for (auto _ : state) {
        double iteration = 0.0;
        for (const auto& seed : Seeds(c)) {
            StartFrom(c, seed, before);
            surface.Assign(before);
            iteration += Timed(
                [&] { benchmark::DoNotOptimize(surface.FloodFill(seed.first, seed.second, ColourOf(c))); });
            pixels += double(Changed(before, surface));
        }
        seconds += iteration;
        state.SetIterationTime(iteration);
    }
    Report(state, seconds, pixels);
}

#ifdef HAVE_OPENCV
// OpenCV's fill of the same pixels (its RGB, as the tolerance reads no alpha), 4-connected, within
// the same fixed range of the seed colour; its mask cleared outside the timing.
void BM_FloodFillPictureOpenCV(benchmark::State& state, Case c) {
    if (Picture(c.picture, c.width, c.height).Width() == 0) {
        state.SkipWithError("the picture could not be rasterised");
        return;
    }
    PaintSurface before;
    cv::Mat work, mask(c.height + 2, c.width + 2, CV_8UC1);
    const int tolerance = PaintSurface::kFillTolerance;
    const cv::Scalar diff(tolerance, tolerance, tolerance);
    const Rgba8 fill = ColourOf(c);
    double seconds = 0.0, pixels = 0.0;
    for (auto _ : state) {
        double iteration = 0.0;
        for (const auto& seed : Seeds(c)) {
            StartFrom(c, seed, before);
            cv::Mat rgba(c.height, c.width, CV_8UC4, before.Data());
            cv::cvtColor(rgba, work, cv::COLOR_RGBA2RGB);
            mask.setTo(0);
            int filled = 0;
            iteration += Timed([&] {
                filled = cv::floodFill(work, mask, cv::Point(seed.first, seed.second),
                                       cv::Scalar(fill.r, fill.g, fill.b), nullptr, diff, diff,
                                       4 | cv::FLOODFILL_FIXED_RANGE);
            });
            pixels += filled;
        }
        seconds += iteration;
        state.SetIterationTime(iteration);
    }
    Report(state, seconds, pixels);
}
#endif

const bool kRegistered = [] {
    for (const char* picture : kPictures)
        for (const auto& [width, height] : {std::pair{512, 384}, std::pair{2048, 1536}})
            for (const bool sky : {false, true})
                for (const bool refill : {false, true}) {
                    const Case c{picture, width, height, refill, sky};
                    const std::string name = std::string("/") + picture + "/" + std::to_string(width) + "x" +
                                             std::to_string(height) + (sky ? "/sky" : "") +
                                             (refill ? "/refill" : "/first");
                    const int iterations = width > 1000 ? 3 : 20;
                    benchmark::RegisterBenchmark(("BM_FloodFillPicture" + name).c_str(), BM_FloodFillPicture,
                                                 c)
                        ->UseManualTime()
                        ->Iterations(iterations)
                        ->Unit(benchmark::kMillisecond);
#ifdef HAVE_OPENCV
                    benchmark::RegisterBenchmark(("BM_FloodFillPictureOpenCV" + name).c_str(),
                                                 BM_FloodFillPictureOpenCV, c)
                        ->UseManualTime()
                        ->Iterations(iterations)
                        ->Unit(benchmark::kMillisecond);
#endif
                }
    return true;
}();

} // namespace
