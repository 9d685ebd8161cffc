#pragma once

#include "platform/Template.h"

#include <glm/glm.hpp>
#include <memory>

namespace game {

// A placeable object of a scene and the scale of its copy in the objects list.
struct ObjectWithScale {
    std::shared_ptr<platform::Template> obj;
    glm::vec3 localScale{1.0f};
};

} // namespace game
