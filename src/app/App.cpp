#include "app/App.h"

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Stages.h"

#include <csignal>
#include <fmt/format.h>

namespace game {

using namespace platform;

namespace {
volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) {
    interrupted = 1;
}
} // namespace

bool App::Boot() {
    if (!options_.logFile.empty() && !Log::OpenFile(options_.logFile)) {
        std::fprintf(stderr, "fairytale: cannot write the log file %s\n", options_.logFile.c_str());
        return false;
    }
    for (auto it = options_.assetDirs.rbegin(); it != options_.assetDirs.rend(); ++it)
        Assets::AddRootFirst(*it);
    Random::Seed(options_.seed.value_or(static_cast<unsigned>(std::time(nullptr))));
    Preferences::Open(options_.prefsFile.empty() ? Preferences::DefaultFile() : options_.prefsFile);
    InstallSystems();
    std::string error;
    if (!Stages::Load(FAIRYTALE_FIRST_STAGE, &error)) {
        Log::Error(fmt::format("The first stage \"{}\" could not be loaded", FAIRYTALE_FIRST_STAGE));
        return false;
    }
    return true;
}

void App::InstallSystems() {}

int App::RunHeadless() {
    Engine& engine = Engine::Get();
    long limit = options_.frames.value_or(-1);
    for (long frame = 0; (limit < 0 || frame < limit) && !engine.quitRequested() && !interrupted; ++frame)
        engine.StepFrame(options_.frameTime);
    return 0;
}

void App::Shutdown() {
    // Leaving the screen pauses the game first, as a phone does, so whatever saves on pause is saved.
    Engine& engine = Engine::Get();
    engine.SendPause(true);
    engine.Reset();
    Log::CloseFile();
}

int App::Run() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (!Boot()) {
        Log::CloseFile();
        return 1;
    }
    int status = RunHeadless();
    Shutdown();
    return status;
}

} // namespace game
