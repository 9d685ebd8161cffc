#pragma once

#include <benchmark/benchmark.h>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class RenderDevice;
}

// The real game as the benchmarks run it: its assets, its systems, the default screen size.
namespace bench {

constexpr int kGameWidth = 1920;
constexpr int kGameHeight = 1080;

// The shell's stages, the first levels, then two fixture stages that stand for what later levels
// carry: the interaction lab (draggable items, targets, effects, channels) and a group of
// lockable items.
inline constexpr const char* kStages[] = {"Intro",
                                          "Splash",
                                          "MainScene",
                                          "LoadingScene",
                                          "ChooseBaby",
                                          "IntroInterstitial",
                                          "Gameplay",
                                          "Gameplay_Lunch",
                                          "Gameplay_Playground",
                                          "Gameplay_Playroom",
                                          "InteractionLab",
                                          "ItemLocks"};
// The first this many are the game's own stages.
constexpr int kShippedStages = 10;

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

} // namespace bench
