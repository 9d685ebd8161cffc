#pragma once

#include "platform/Color.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace game {

// One undoable action of the child in a picture.
struct Step {
    enum Type : int32_t { Placement = 0, Move = 1, Paint = 2, Removal = 3 };

    int32_t type = 0;
    platform::Ref<platform::SceneObject> target;
    platform::Color color{0.0f, 0.0f, 0.0f, 0.0f};        // paint: the tint before (swapped on undo/redo)
    platform::Color previewColor{0.0f, 0.0f, 0.0f, 0.0f}; // paint: the tint applied
    glm::vec3 position{0.0f};                             // move: the local position to restore
};

} // namespace game
