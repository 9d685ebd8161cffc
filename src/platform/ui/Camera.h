#pragma once

#include "platform/Component.h"

#include <glm/glm.hpp>

namespace platform {

// An orthographic camera looking along its own +z. `orthographicSize` is half the height of
// the view in world units; the width follows the screen's aspect. Screen points are pixels
// with the origin at the bottom-left, y up; their z is the depth in front of the camera.
class Camera : public Component {
public:
    float orthographicSize = 5.0f;

    // The camera of the active object tagged "MainCamera", or nullptr.
    static Camera* main();

    float aspect() const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The direction the camera looks in, in world space.
    glm::vec3 forward() const;
    // World units per screen pixel.
    float worldUnitsPerPixel() const;

private:
    static inline Ref<Camera> cachedMain_;
};

} // namespace platform
