#include "shell/StageFallback.h"

#include "platform/Log.h"
#include "platform/Stages.h"

#include <fmt/format.h>

namespace game {

namespace {
constexpr const char* kMainScene = "MainScene";
}

bool LoadStageOrMainScene(const std::string& name, std::string* error) {
    std::string why;
    if (platform::Stages::Load(name, &why)) return true;
    if (error) *error = why;
    if (name == kMainScene) return false; // the stage loader has said why; nowhere else to go
    platform::Log::Error(fmt::format("Stage \"{}\" could not be loaded; back to \"{}\"", name, kMainScene));
    platform::Stages::Load(kMainScene);
    return false;
}

} // namespace game
