#pragma once

#include "app/Options.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class RenderDevice;
class ScriptRunner;
} // namespace platform

namespace game {

// One run of the game: sets up the engine from the options, boots the first stage and runs
// frames until the game quits (or the frame count or the script ends). Returns the exit status.
// Makes SIGINT and SIGTERM ask the run to stop (a second one ends it at once). The first thing
// main does, so that a signal in the first moments of a start is not the default death.
void InstallStopSignals();

class App {
public:
    explicit App(Options options);
    ~App();
    int Run();

private:
    int Boot(); // 0, or the exit status of a run that cannot start
    bool FindAssets();
    bool OpenScreen(); // false when there is nowhere to show the game
    void FitFrameToDisplay(glm::ivec2 size);
    void DressWindow();
    void SetFullscreen(bool fullscreen);
    void FollowDrawableSize();
    void InstallSystems();
    void PumpEvents();
    void StepFrame();
    int RunFrames();
    int RunScript();
    bool Screenshot(const std::string& file, std::string& error);
    bool Shutdown(); // false when the screenshot asked for could not be written

    Options options_;
    std::unique_ptr<platform::RenderDevice> device_;
    bool windowed_ = false;
    bool backgrounded_ = false;
    unsigned seed_ = 0; // of the random source, and of the monkey when its script names none
    double lastTicks_ = 0.0;
    uint64_t frameStartMs_ = 0; // when the last windowed frame began, for the 60 per second cap
};

} // namespace game
