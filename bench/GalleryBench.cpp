// The studio's gallery with 200 saved pictures: opening it (listing the folder, reading the
// first page's records and thumbnails) with the frame that shows it, and a page turned. The
// pictures are made in a temporary home of this process, as the game saves them.
#include "FrameTimes.h"
#include "RealStage.h"
#include "gallery/Gallery.h"
#include "gallery/PictureRecord.h"
#include "gallery/PictureSaver.h"
#include "platform/Engine.h"
#include "platform/PngImage.h"
#include "platform/SceneObject.h"
#include "platform/render/RenderDevice.h"
#include "shell/GameController.h"
#include "studio/SceneController.h"
#include "studio/StudioGallery.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr int kPictures = 200;

// A home of its own, with `count` pictures of the gallery's kind in it; removed at the end.
class GalleryHome {
public:
    explicit GalleryHome(int count) {
        std::string pattern = (fs::temp_directory_path() / "fairytale-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        root_ = pattern;
        ::setenv("HOME", root_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root_ / ".config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root_ / ".local/share").c_str(), 1);
        // A thumbnail like a saved one: a picture of flat regions with outlines.
        RgbaImage thumb;
        thumb.width = game::Gallery::kThumbWidth;
        thumb.height = game::Gallery::kThumbHeight;
        thumb.pixels.resize(std::size_t(thumb.width) * thumb.height * 4);
        for (int y = 0; y < thumb.height; ++y)
            for (int x = 0; x < thumb.width; ++x) {
                std::uint8_t* p = thumb.At(x, y);
                const bool outline = x % 40 < 2 || y % 30 < 2;
                p[0] = outline ? 58 : std::uint8_t(120 + (x / 40) * 16);
                p[1] = outline ? 42 : std::uint8_t(90 + (y / 30) * 20);
                p[2] = outline ? 74 : 200;
                p[3] = 255;
            }
        std::string png, error;
        PngImage::Encode(thumb, png, error);
        game::PictureRecord record;
        record.scene = 1;
        record.episode = 2;
        for (int i = 0; i < 40; ++i)
            record.regions.push_back({"AnimationHolder/Part" + std::to_string(i), {0.5f, 0.2f, 0.9f, 1.0f}});
        const std::string text = record.ToJson();
        fs::create_directories(game::Gallery::DataFolder());
        for (int i = 0; i < count; ++i) {
            const std::string name = game::Gallery::NameFor(std::time_t(1800000000) + i * 60, 1);
            std::ofstream(game::Gallery::RecordFile(name), std::ios::binary) << text;
            std::ofstream(game::Gallery::ThumbFile(name), std::ios::binary) << png;
        }
    }
    ~GalleryHome() {
        std::error_code ec;
        if (!root_.empty()) fs::remove_all(root_, ec);
    }
    bool ok() const { return !root_.empty(); }

private:
    fs::path root_;
};

game::StudioGallery* OpenStudio(benchmark::State& state) {
    game::GameController::gameMode = 2;
    if (!bench::EnterStage("Gameplay", 240)) {
        state.SkipWithError("the studio did not load");
        return nullptr;
    }
    SceneObject* panel = SceneObject::FindPath("Canvas/Menus/MainMenu/Gallery", true);
    auto* gallery = panel ? panel->GetComponent<game::StudioGallery>() : nullptr;
    if (!gallery) state.SkipWithError("the studio has no gallery");
    return gallery;
}

// The tap on the scene panel's gallery card to the first frame that shows the cards.
void BM_GalleryOpen(benchmark::State& state) {
    GalleryHome home(int(state.range(0)));
    if (!home.ok()) return state.SkipWithError("no temporary home");
    auto device = bench::InstallGameWithRenderer(state);
    if (!device) return;
    game::StudioGallery* gallery = OpenStudio(state);
    if (!gallery) return;
    bench::FrameTimes times, open;
    for (auto _ : state) {
        const double seconds = times.Time([&] {
            open.Time([&] { gallery->Open(); });
            bench::MeasuredFrame();
        });
        state.SetIterationTime(seconds);
        if (gallery->names().size() != size_t(state.range(0))) return state.SkipWithError("pictures missing");
        state.PauseTiming();
        gallery->Close();
        bench::MeasuredFrame();
        state.ResumeTiming();
    }
    times.Report(state);
    // The gallery's own work (the folder, the records, the thumbnails) without the frame.
    state.counters["open_mean_ms"] = open.MeanMs();
}
BENCHMARK(BM_GalleryOpen)->Arg(kPictures)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// A page turned and its frame, and a steady frame with the gallery open.
void BM_GalleryPageAndSteadyFrame(benchmark::State& state) {
    GalleryHome home(kPictures);
    if (!home.ok()) return state.SkipWithError("no temporary home");
    auto device = bench::InstallGameWithRenderer(state);
    if (!device) return;
    game::StudioGallery* gallery = OpenStudio(state);
    if (!gallery) return;
    gallery->Open();
    for (int i = 0; i < 30; ++i)
        bench::MeasuredFrame();
    bench::FrameTimes pages, steady;
    for (auto _ : state) {
        state.SetIterationTime(pages.Time([&] {
            if (gallery->page() + 1 >= kPictures / int(gallery->cards.size()))
                gallery->Open(); // back to the first page
            else
                gallery->NextPage();
            bench::MeasuredFrame();
        }));
        steady.Frame();
    }
    pages.Report(state);
    state.counters["steady_mean_ms"] = steady.MeanMs();
}
BENCHMARK(BM_GalleryPageAndSteadyFrame)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// Saving the open picture, as a child at a window sees it: the save tap's frame, which draws the
// world alone and hands the pixels and the record over; a worker makes the PNG and its thumbnail and
// writes them while the game plays on (`written_mean_ms`: from the tap until the files are written
// and the tick can show).
void BM_GallerySavePicture(benchmark::State& state) {
    GalleryHome home(0);
    if (!home.ok()) return state.SkipWithError("no temporary home");
    auto device = bench::InstallGameWithRenderer(state);
    if (!device) return;
    game::GameController::gameMode = 0;
    if (!bench::EnterStage("Gameplay", 30)) return state.SkipWithError("the studio did not load");
    auto* studio = SceneObject::Find("Main Camera")->GetComponent<game::SceneController>();
    studio->SelectScene(2);
    bench::MeasuredFrame();
    studio->SelectEpisode(1);
    for (int i = 0; i < 7 * 60; ++i)
        bench::MeasuredFrame();
    if (!studio->PictureOpen()) return state.SkipWithError("the picture did not open");
    game::PictureSaver::waitForResult = false;
    bench::FrameTimes times, handOver, written, steady;
    for (auto _ : state) {
        const auto tap = std::chrono::steady_clock::now();
        state.SetIterationTime(times.Time([&] {
            handOver.Time([&] { studio->SavePicture(); });
            bench::MeasuredFrame();
        }));
        state.PauseTiming();
        studio->FinishSaving();
        written.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - tap).count());
        steady.Frame();
        state.ResumeTiming();
    }
    game::PictureSaver::waitForResult = true;
    times.Report(state);
    // The save's own share of the tap's frame (the world drawn alone, read back, cropped, the
    // record made), and a frame of the same picture without a save, for comparison.
    state.counters["hand_over_mean_ms"] = handOver.MeanMs();
    state.counters["steady_mean_ms"] = steady.MeanMs();
    state.counters["written_mean_ms"] = written.MeanMs();
    if (game::Gallery::List().size() != size_t(state.iterations()))
        state.SkipWithError("not every save was written");
    game::GameController::gameMode = 2;
}
BENCHMARK(BM_GallerySavePicture)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
