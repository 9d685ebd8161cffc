#include "app/Systems.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/EventSystem.h"

namespace game {

using namespace platform;

void InstallGameSystems(RenderDevice* device, bool headless) {
    Engine& engine = Engine::Get();
    AudioSystem::Install(headless);
    // The event system routes the pointer to the interface and to world colliders alike.
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    engine.AddSystem(std::make_unique<EventSystem>());
    engine.AddSystem(std::make_unique<AnimationSystem>());
    if (device) engine.AddSystem(std::make_unique<SceneRenderer>(*device));
}

} // namespace game
