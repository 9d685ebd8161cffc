#include "RealStage.h"

#include "SourcePaths.h"
#include "app/Systems.h"
#include "platform/Assets.h"
#include "platform/AutomationTargets.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ScriptRunner.h"
#include "platform/Stages.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

#include <cstdlib>

namespace bench {

using namespace platform;

void InstallGame(RenderDevice* device, bool withFixtures) {
    Log::SetStderr(false);
    Engine::Get().Reset();
    Input::Reset();
    if (withFixtures)
        Assets::SetRoots({FAIRYTALE_ASSETS_DIR "/../tests/fixtures", FAIRYTALE_ASSETS_DIR});
    else
        Assets::SetRoots({FAIRYTALE_ASSETS_DIR});
    if (!device) Screen::SetSize(kGameWidth, kGameHeight);
    game::InstallGameSystems(device, true);
    // Drawn as in a window, where a child watches every frame.
    if (auto* renderer = Engine::Get().GetSystem<SceneRenderer>()) renderer->spreadOpeningArt = true;
}

std::unique_ptr<RenderDevice> MakeDevice(int width, int height, std::string& error) {
    // The dummy drivers have to be chosen before SDL starts its video and audio; the setting then
    // lasts for the whole process.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Screen::SetSize(width, height);
    return RenderDevice::CreateHeadless(width, height, error);
}

std::unique_ptr<RenderDevice> InstallGameWithRenderer(benchmark::State& state, bool withFixtures, int width,
                                                      int height) {
    std::string error;
    auto device = MakeDevice(width, height, error);
    if (!device) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    InstallGame(device.get(), withFixtures);
    return device;
}

bool EnterStage(const std::string& name, int frames) {
    if (!Stages::Load(name)) return false;
    Engine& engine = Engine::Get();
    // Makes the loaded stage current at once, so that the first frame stepped below already
    // belongs to it.
    engine.SwitchStageNow();
    for (int i = 0; i < frames; ++i)
        engine.StepFrame(1.0f / 60.0f);
    return true;
}

void MeasuredFrame() {
    Engine::Get().StepFrame(1.0f / 60.0f);
}

std::optional<glm::vec2> CentreOf(const std::string& path) {
    SceneObject* object = SceneObject::FindPath(path);
    if (!object) return std::nullopt;
    return ScreenCentreOf(*object);
}

bool RestPointerOn(const std::string& path) {
    SceneObject* target = SceneObject::FindPath(path);
    auto centre = CentreOf(path);
    EventSystem* events = Engine::Get().GetSystem<EventSystem>();
    if (!target || !centre || !events) return false;
    // The pointer is moved before the check, so it stays at the new place even when the result is
    // false.
    Input::SetPointerPosition(*centre);
    Input::SetPointerPressed(false);
    // Only honest when the pointer is over that object (or something of it) as the game sees it.
    for (SceneObject* o = events->HitTest(*centre); o; o = o->parent())
        if (o == target) return true;
    return false;
}

bool PlayScript(const std::string& script, const std::map<std::string, std::string>& variables,
                std::string& error) {
    ScriptRunner::Hooks hooks;
    hooks.stepFrame = [] { MeasuredFrame(); };
    hooks.locate = [](SceneObject& o) { return ScreenCentreOf(o); };
    hooks.readText = [](SceneObject& o) { return TextShownOn(o); };
    hooks.screenshot = [](const std::string&, std::string& why) {
        why = "the benchmarks take no screenshots";
        return false;
    };
    hooks.variables = variables;
    ScriptRunner runner(hooks);
    return runner.Load(std::string(FAIRYTALE_ASSETS_DIR "/../tests/scripts/") + script, error) &&
           runner.Run(error);
}

} // namespace bench
