#pragma once

#include "platform/Object.h"
#include "platform/SceneObject.h"

#include <vector>

namespace game {

// One phase of a level: the items whose completion it waits for, in the order the level's phase
// script addresses them (item k of the phase is entry k). Its length is the number of actions.
struct Phase {
    std::vector<platform::Ref<platform::SceneObject>> itemsInPhase;
};

} // namespace game
