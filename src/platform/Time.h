#pragma once

#include "platform/Engine.h"

namespace platform {

// Game time as the game's code reads it.
struct Time {
    static float time() { return static_cast<float>(Engine::Get().time()); }
    static float deltaTime() { return Engine::Get().deltaTime(); }
    static float fixedDeltaTime() { return Engine::Get().fixedDeltaTime(); }
    static uint64_t frameCount() { return Engine::Get().frameCount(); }
    static float realtimeSinceStartup() { return static_cast<float>(Engine::Get().realtimeSinceStartup()); }
};

} // namespace platform
