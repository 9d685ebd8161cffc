#pragma once

#include "app/Options.h"

namespace game {

// One run of the game: sets up the engine from the options, boots the first stage and runs
// frames until the game quits (or the frame count or script ends). Returns the exit status.
class App {
public:
    explicit App(Options options) : options_(std::move(options)) {}
    int Run();

private:
    bool Boot();
    void InstallSystems();
    int RunHeadless();
    void Shutdown();

    Options options_;
};

} // namespace game
