#pragma once

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace game {

// The first live component of type T in the loaded stages (the current one, then the persistent
// objects), skipping objects already on their way out. Singletons fill an empty instance with it.
template <class T> T* FindFirstInStages() {
    platform::Engine& engine = platform::Engine::Get();
    for (platform::Stage* stage : {&engine.currentStage(), &engine.persistentStage()})
        for (const auto& root : stage->roots())
            for (T* found : root->GetComponentsInChildren<T>())
                if (!found->sceneObject().IsDestroyRequested() &&
                    !found->sceneObject().Root()->IsDestroyRequested())
                    return found;
    return nullptr;
}

} // namespace game
