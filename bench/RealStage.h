#pragma once

#include "ShippedStages.h"

#include <array>
#include <benchmark/benchmark.h>
#include <glm/vec2.hpp>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class RenderDevice;
}

// The real game as the benchmarks run it: its assets, its systems, the default screen size.
namespace bench {

constexpr int kGameWidth = 1920;
constexpr int kGameHeight = 1080;

// The game's own stages (every file of assets/stages, the list CMake writes), then two fixture
// stages that stand for what later levels carry: the interaction lab (draggable items, targets,
// effects, channels) and a group of lockable items.
inline constexpr const char* kFixtureStages[] = {"InteractionLab", "ItemLocks"};
constexpr int kShippedStages = static_cast<int>(std::size(kShippedStageNames));
constexpr int kStageCount = kShippedStages + static_cast<int>(std::size(kFixtureStages));
inline constexpr std::array<const char*, kStageCount> kStages = [] {
    std::array<const char*, kStageCount> all{};
    for (int i = 0; i < kShippedStages; ++i)
        all[i] = kShippedStageNames[i];
    for (int i = kShippedStages; i < kStageCount; ++i)
        all[i] = kFixtureStages[i - kShippedStages];
    return all;
}();
// The place of a stage in kStages (-1 when it is not there).
constexpr int StageIndex(std::string_view name) {
    for (int i = 0; i < kStageCount; ++i)
        if (std::string_view(kStages[i]) == name) return i;
    return -1;
}

// A clean engine with the game's assets (and the test fixtures' when asked) and every system the
// game installs; the renderer only when a device is given.
void InstallGame(platform::RenderDevice* device, bool withFixtures = false);
// An off-screen device at the given size, the screen size set to match; nullptr and `error`.
std::unique_ptr<platform::RenderDevice> MakeDevice(int width, int height, std::string& error);
// An off-screen device (at the game's default size unless told) and the game installed to draw
// on it; nullptr (and the benchmark skipped with the reason) when there is no device.
std::unique_ptr<platform::RenderDevice> InstallGameWithRenderer(benchmark::State& state,
                                                                bool withFixtures = false,
                                                                int width = kGameWidth,
                                                                int height = kGameHeight);
// Loads a stage as the current one and runs `frames` frames of it.
bool EnterStage(const std::string& name, int frames);
// One frame of the measured loop, out of line so that a profiler can count it alone
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='bench::MeasuredFrame()').
[[gnu::noinline]] void MeasuredFrame();
// The screen point at the centre of the object at `path`, if it is there.
std::optional<glm::vec2> CentreOf(const std::string& path);
// Rests the pointer (not pressed) at the centre of the object at `path`; false unless the event
// system finds that object (or one inside it) under the pointer.
bool RestPointerOn(const std::string& path);
// Plays a script of tests/scripts (by file name) from the current stage, as the automation driver
// does, with the script's variables given; every frame is a MeasuredFrame. False and `error` (the
// failed line) when an expectation failed.
bool PlayScript(const std::string& script, const std::map<std::string, std::string>& variables,
                std::string& error);

} // namespace bench
